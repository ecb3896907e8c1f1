/*
 * Feeds the shared AppConfig a settings text and then environment variables, and reads back which
 * source wins for each address.
 */
#include "game/app/AppConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The addresses follow one root; an address set on its own, in the file or the environment,
// keeps its own value.
TEST(AppConfig, AddressesFollowTheServerRootUnlessSetOnTheirOwn) {
    AppConfig& config = AppConfig::instance();
    config.parse("server_root = http://127.0.0.1:4100\nnews_url = http://news.invalid/n\n");
    ::setenv("QUORVEL_HELP_URL", "http://help.invalid/h", 1);

    // The root was given without a closing slash and comes back with one, so paths can be appended
    // to it directly.
    EXPECT_EQ(config.serverRoot(), "http://127.0.0.1:4100/");
    EXPECT_EQ(config.get("api_root"), "http://127.0.0.1:4100/common/api/");
    EXPECT_EQ(config.get("web_root"), "http://127.0.0.1:4100/");
    EXPECT_EQ(config.get("parlo_coop_url"),
              "http://127.0.0.1:4100/parlo/inapp/coop.php?app_id=quorvel");
    EXPECT_EQ(config.get("news_url"), "http://news.invalid/n");
    EXPECT_EQ(config.get("help_url"), "http://help.invalid/h");
    EXPECT_EQ(config.get("no_such_key"), "");

    ::setenv("QUORVEL_SERVER_ROOT", "http://127.0.0.1:4200/", 1);
    // The environment outranks the root from the parsed text, and the derived addresses follow it
    // without another parse.
    EXPECT_EQ(config.get("avatar_root"), "http://127.0.0.1:4200/avatar/");

    ::unsetenv("QUORVEL_SERVER_ROOT");
    ::unsetenv("QUORVEL_HELP_URL");
    // The instance is shared by the whole process, so the parsed keys are taken out again; the
    // last check then sees the built-in root.
    config.unset("server_root");
    config.unset("news_url");
    EXPECT_EQ(config.get("api_root"), "http://127.0.0.1:8765/common/api/");
}

}  // namespace
