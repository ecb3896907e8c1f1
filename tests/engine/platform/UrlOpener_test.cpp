/*
 * Checks where an address goes when it is opened: to the handler registered for its scheme, into
 * the history when headless, or to an external program. The first test sends a table of addresses
 * through two registered handlers. The second replaces the desktop opener with a shell script that
 * writes down its arguments, and so shows what the started program really receives.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using engine::UrlOpener;

namespace {

class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& o = UrlOpener::getInstance();
        o.clearHistory();
        o.setHeadless(true);
        o.setDesktopOpener("xdg-open");
        // Handlers from an earlier test capture that test's local variables, so they are dropped
        // before the next test starts.
        for (const char* s : {"quorvel", "parlo-auth", "line"}) o.unregisterScheme(s);
    }
};

TEST_F(UrlOpenerTest, AddressesGoToTheHandlerOfTheirScheme) {
    auto& o = UrlOpener::getInstance();
    std::vector<std::string> game, parlo;
    o.registerScheme("quorvel", [&](const std::string& u) {
        game.push_back(u);
        return true;
    });
    // The scheme is registered in mixed case but used in lower case below, so matching has to
    // ignore case. The handler's return value becomes the result of openUrl.
    o.registerScheme("Parlo-Auth", [&](const std::string& u) {
        parlo.push_back(u);
        return u.find("refuse") == std::string::npos;
    });

    // The query contains a second address with the game's scheme, but only the scheme at the very
    // start chooses the handler.
    const std::string auth =
        "parlo-auth://x-callback-url/auth?x-source=quorvel&x-success=quorvel://"
        "authAcceptTranslation";
    struct Case {
        std::string url;
        bool taken;
    } cases[] = {
        {"quorvel://authAcceptTranslation?token=abc", true},
        {"QUORVEL://guestAcceptTranslation", true},
        {auth, true},
        {"parlo-auth://refuse", false},
        {"line://msg/text/%E3%81%82", false},  // nobody registered it: the app is "not installed"
        {"https://127.0.0.1:8765/quorvel/news", true},  // headless: recorded as opened
        {"http://127.0.0.1:8765/quorvel/faq", true},
        {"", false},
        {"no scheme here", false},
        {"://authAcceptTranslation", false},
        {"1quorvel://x", false},
        {"quorvel-other://x", false},
    };
    // The last two entries fail because a scheme must begin with a letter and must match as a
    // whole, not merely by its first characters.
    for (const auto& c : cases) EXPECT_EQ(o.openUrl(c.url), c.taken) << c.url;

    // Handlers receive the address exactly as it was given, with its upper-case scheme.
    EXPECT_EQ(game, (std::vector<std::string>{"quorvel://authAcceptTranslation?token=abc",
                                              "QUORVEL://guestAcceptTranslation"}));
    EXPECT_EQ(parlo, (std::vector<std::string>{auth, "parlo-auth://refuse"}));
    // Refused and malformed addresses are recorded too, so history positions match table
    // positions: 4 is the "line" address and 5 the https one.
    ASSERT_EQ(o.getHistory().size(), std::size(cases));
    EXPECT_EQ(o.getHistory()[5].outcome, UrlOpener::Outcome::Recorded);
    EXPECT_EQ(o.getHistory()[4].outcome, UrlOpener::Outcome::Nobody);

    o.unregisterScheme("QUORVEL");
    EXPECT_FALSE(o.openUrl("quorvel://cancel"));
    EXPECT_EQ(game.size(), 2u);
}

TEST_F(UrlOpenerTest, DesktopOpenerGetsTheAddressAsOneUninterpretedArgument) {
    char tmpl[] = "/tmp/quorvel-url-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string script = dir + "/opener";
    {
        std::ofstream s(script);
        // The script writes its argument count and first argument to a temporary name and then
        // renames it, so the ".out" file is complete as soon as it exists.
        s << "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$0.tmp\" && mv "
             "\"$0.tmp\" \"$0.out\"\n";
    }
    ::chmod(script.c_str(), 0700);

    auto& o = UrlOpener::getInstance();
    o.setHeadless(false);
    o.setDesktopOpener(script);
    // A shell would run the touch commands or split the text at its spaces. Either would show, as
    // one of the files m1 to m4 or as an argument count above 1.
    const std::string url = "https://127.0.0.1/a?b=1&c=$(touch " + dir + "/m1)`touch " + dir +
                            "/m2`;touch " + dir + "/m3 | touch " + dir + "/m4 'q' \"d\" x y";
    ASSERT_TRUE(o.openUrl(url));

    // openUrl does not wait for the program to finish, so the result is polled for up to 10
    // seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(script + ".out") && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(script + ".out");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url);
    for (const char* m : {"/m1", "/m2", "/m3", "/m4"}) EXPECT_FALSE(fs::exists(dir + m)) << m;

    o.setDesktopOpener(dir + "/no-such-opener");
    EXPECT_FALSE(o.openUrl("https://127.0.0.1/"));
    // The outcome names the route that was chosen, not its success: it is Desktop even though the
    // opener could not be started and the call returned false.
    EXPECT_EQ(o.getHistory().back().outcome, UrlOpener::Outcome::Desktop);
    fs::remove_all(dir);
}

}  // namespace
