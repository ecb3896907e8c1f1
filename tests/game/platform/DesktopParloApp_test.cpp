// The desktop stand-in for the messenger app: which return addresses it answers on, and what
// an answer does on the game's side.
#include "game/platform/DesktopParloApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/ProtectedStore.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/UrlOpener.h"
#include "game/app/GameApp.h"
#include "game/app/GameConst.h"
#include "game/app/UserData.h"
#include "game/app/UserDataKeys.h"

using platform::DesktopParloApp;

namespace {

class DesktopParloAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The seed and the test's name keep tests apart. The same pair can return in a later run,
        // so leftovers are removed before the directory is made.
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-parloapp-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        GameApp::prepareStorage(dir_.string());
        GameConst::fromGuest = false;
        DesktopParloApp::getInstance().install();
        DesktopParloApp::getInstance().setComeBack([this] { ++comeBacks_; });
    }
    void TearDown() override {
        DesktopParloApp::getInstance().uninstall();
        std::error_code ec;
        // The error_code form does not throw, so a file that cannot be deleted does not fail the
        // test.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string settingsText() {
        // Settings are flushed first so that the file on disk holds the latest values when it is
        // read.
        engine::SettingsStore::getInstance().flush();
        std::ifstream in(dir_ / "settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
    int comeBacks_ = 0;
};

// An address in the game's own scheme is kept as given. One in another scheme, or one that is
// absent, is replaced by the standard address for that outcome, so an answer always returns to the
// game.
TEST_F(DesktopParloAppTest, ReturnAddressesMustBeTheGamesOwn) {
    const auto r = DesktopParloApp::returnsOf(
        "parlo-auth://x-callback-url/auth?x-source=quorvel&x-success=quorvel://"
        "guestAcceptTranslation"
        "&x-error=https://elsewhere.example/steal&x-cancel=quorvel://cancel&x-view-url=http://x/");
    EXPECT_EQ(r.success, "quorvel://guestAcceptTranslation");
    EXPECT_EQ(r.error, "quorvel://translationError");  // another scheme: the standard one
    EXPECT_EQ(r.cancel, "quorvel://cancel");
    EXPECT_EQ(DesktopParloApp::returnsOf("parlo-auth://x-callback-url/auth").success,
              "quorvel://authAcceptTranslation");
}

// Login is stored only when a success address carries a token; a success without one changes
// nothing, like a cancel or an error. The guest address also sets fromGuest.
TEST_F(DesktopParloAppTest, ASuccessSealsTheTokenAndComesBackToTheGame) {
    const struct {
        const char* address;
        bool stored;
        bool fromGuest;
    } cases[] = {
        {"quorvel://authAcceptTranslation?token=tok-A", true, false},
        {"quorvel://guestAcceptTranslation?token=tok-B", true, true},
        {"quorvel://cancel", false, false},
        {"quorvel://translationError", false, false},
        {"quorvel://authAcceptTranslation", false, false},
    };
    for (const auto& c : cases) {
        // The token, the login flag and fromGuest outlive a case, so each is cleared first;
        // otherwise the cancel case would still see the token from the one before.
        UserData::setUserToken(engine::ProtectedStore::getInstance(), "");
        engine::SettingsStore::getInstance().setBoolForKey(UserDataKeys::IS_LOGIN, false);
        GameConst::fromGuest = false;
        const int before = comeBacks_;
        // Through the open-URL dispatcher, as any other app would answer.
        EXPECT_TRUE(engine::UrlOpener::getInstance().openUrl(c.address)) << c.address;
        // The game is brought back exactly once for every address, including cancel and error.
        EXPECT_EQ(comeBacks_, before + 1) << c.address;
        const std::string token = UserData::getUserToken(engine::ProtectedStore::getInstance());
        EXPECT_EQ(!token.empty(), c.stored) << c.address;
        EXPECT_EQ(engine::SettingsStore::getInstance().getBoolForKey(UserDataKeys::IS_LOGIN, false),
                  c.stored)
            << c.address;
        EXPECT_EQ(GameConst::fromGuest, c.fromGuest) << c.address;
        // Both test tokens begin with "tok-", so this one search finds either of them if it was
        // written to the settings in plain text.
        EXPECT_EQ(settingsText().find("tok-"), std::string::npos) << "token in the settings file";
    }
}

}  // namespace
