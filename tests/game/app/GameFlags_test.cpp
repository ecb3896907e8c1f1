/*
 * Checks the parser for the game's command-line flags and its usage text. A parse returns a result
 * with an ok mark, an error text and the flags, so the tests look at ok before they trust the
 * flags, and expect an error text with each refusal.
 */
#include "game/app/GameFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(GameFlags, ReadsTheGamesOwnFlags) {
    // A value may come as the next argument or after an equals sign; both forms appear here.
    GameFlagsResult r =
        parseGameFlags({"--start", "play", "--items=0,5", "--autoplay", "--loops", "12"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.flags.start, "play");
    EXPECT_EQ(r.flags.items, "0,5");
    EXPECT_TRUE(r.flags.autoplay);
    EXPECT_EQ(r.flags.loops, 12);

    GameFlagsResult none = parseGameFlags({});
    ASSERT_TRUE(none.ok);
    EXPECT_TRUE(none.flags.start.empty());
    EXPECT_FALSE(none.flags.autoplay);
    EXPECT_EQ(none.flags.loops, 0);
}

TEST(GameFlags, RefusesWhatItDoesNotKnow) {
    // Covers an unknown flag, a stray word, missing and empty values, a value given to a plain
    // switch, and loop counts that are zero, negative, followed by other characters or too large
    // for a 32-bit int.
    const std::vector<std::vector<std::string>> bad = {
        {"--fullscreen"},
        {"extra"},
        {"--start"},
        {"--start="},
        {"--autoplay=yes"},
        {"--items"},
        {"--loops"},
        {"--loops=0"},
        {"--loops=-1"},
        {"--loops=2x"},
        {"--loops=99999999999"},
    };
    for (const auto& args : bad) {
        GameFlagsResult r = parseGameFlags(args);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(GameFlags, UsageListsTheSceneNames) {
    const std::string usage = gameFlagsUsage({"opening", "play", "sheet"});
    for (const char* s :
         {"--start NAME", "opening", "play", "sheet", "--items", "--autoplay", "--loops N"})
        EXPECT_NE(usage.find(s), std::string::npos) << s;
}

}  // namespace
