/*
 * Checks how server::Config ranks its sources: defaults, then file lines or set, then QUORVEL_
 * environment variables on top. The environment belongs to the whole process, so each test unsets
 * its variable again before the next one reads it.
 */
#include "server/Config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServerFixture.h"

TEST(Config, FileLinesThenEnvironmentOverrides) {
    const std::string dir = servertest::tempDir();
    std::ofstream(dir + "/q.conf")
        << "# comment\n\n  basic_user =  someone  \r\nbasic_password=a=b#c\nnot a pair\n";
    server::Config c = server::Config::withDefaults();
    ASSERT_TRUE(c.load(dir + "/q.conf"));
    EXPECT_EQ(c.get("basic_user"), "someone");
    EXPECT_EQ(c.get("basic_password"), "a=b#c")
        << "only the first '=' splits; '#' inside a value stays";
    EXPECT_EQ(c.get("api_root"), "http://127.0.0.1:8765/common/api/");
    EXPECT_EQ(c.get("unknown", "fallback"), "fallback");
    // Set after load, yet seen by the next get: the environment is consulted at lookup, not copied
    // in when the file is read.
    setenv("QUORVEL_BASIC_USER", "from-env", 1);
    EXPECT_EQ(c.get("basic_user"), "from-env");
    unsetenv("QUORVEL_BASIC_USER");
    EXPECT_FALSE(c.load(dir + "/missing.conf"));
    std::filesystem::remove_all(dir);
}

TEST(Config, AddressesFollowTheServerRootUnlessSetOnTheirOwn) {
    server::Config c = server::Config::withDefaults();
    c.set("server_root", "http://127.0.0.1:4100");
    c.set("share_link", "http://share.invalid/s");
    EXPECT_EQ(c.get("avatar_root"), "http://127.0.0.1:4100/avatar/");
    EXPECT_EQ(c.get("icon_url"), "http://127.0.0.1:4100/static/icon.png");
    EXPECT_EQ(c.get("share_link"), "http://share.invalid/s");
    // This root ends in a slash and the earlier one did not; both must give addresses with a
    // single slash at the join.
    setenv("QUORVEL_SERVER_ROOT", "http://127.0.0.1:4200/", 1);
    EXPECT_EQ(c.get("api_root"), "http://127.0.0.1:4200/common/api/");
    unsetenv("QUORVEL_SERVER_ROOT");
}
