/*
 * Checks how the desktop host answers the game's platform calls: the question on the back key, the
 * closing ad, the offer wall, the banner and posts to social sites. The fixture installs the host
 * for each test and makes message boxes and opened links headless, so they are recorded in a
 * history instead of shown. Tests then act as a player would, with the back key, taps and bridge
 * calls, and look at the history, the scene's nodes and the director. These objects are shared by
 * the whole process, so histories and the default answer have to be put back between tests.
 */
#include "game/platform/DesktopBridgeHost.h"

#include <string>
#include <tuple>
#include <vector>

#include "engine/director/EventDispatcher.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NativeBridgeHost.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "game/app/AppConfig.h"
#include "game/app/GameScene_Base.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/ModalLayer_i01_Pause.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/platform/AdBannerNativeBridge.h"
#include "game/platform/NativeLauncher.h"
#include "game/platform/TapjoyNativeBridge.h"

namespace {

using platform::DesktopBridgeHost;

// The smallest scene the game's base class allows. The atlas name is set in the constructor and
// names the sheet that the fixture loads in SetUp.
class BareGameScene : public GameScene_Base {
  public:
    BareGameScene() { textureAtlasName = "Common"; }
};

class DesktopBridgeHostTest : public dialogtest::DialogTest {
  protected:
    // The histories are cleared because they outlive a test, and the counts checked below start
    // from zero. The box and the opener are made headless before the host goes in, so nothing it
    // does can open a real window or browser.
    void SetUp() override {
        DialogTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common.plist");
        engine::MessageBox::getInstance().setHeadless(true);
        engine::MessageBox::getInstance().clearHistory();
        engine::UrlOpener::getInstance().setHeadless(true);
        engine::UrlOpener::getInstance().clearHistory();
        DesktopBridgeHost::getInstance().install();
    }
    void TearDown() override {
        DesktopBridgeHost::getInstance().uninstall();
        // Some tests set the answer to 1, which would otherwise carry over to a test that relies
        // on 0 meaning yes.
        engine::MessageBox::getInstance().setDefaultAnswer(0);
        DialogTest::TearDown();
    }
    // The game layer sits inside a plain scene, and the helper waits up to 600 ticks for the
    // loading screen to clear so that tests begin with the scene ready.
    GameScene_Base* gameScene() {
        engine::Scene* scene = engine::Scene::create();
        auto* game = engine::createAutoreleased<BareGameScene>();
        scene->addChild(game);
        engine::Director::getInstance()->runWithScene(scene);
        EXPECT_TRUE(tickUntil([game] { return game->isLoadingFullScreenOutDone(); }, 600));
        return game;
    }
    static void pressEsc() {
        engine::Director::getInstance()->getEventDispatcher()->dispatchBackKey();
    }
};

// Answers are indexes into the button list: 0 is はい and 1 is いいえ. After a no, neither the end flag
// nor the ad nor the director's end may be set.
TEST_F(DesktopBridgeHostTest, EscAsksWhetherToEndAndNoLeavesEverythingAsItWas) {
    gameScene();
    engine::MessageBox::getInstance().setDefaultAnswer(1);
    pressEsc();
    ASSERT_EQ(engine::MessageBox::getInstance().getHistory().size(), 1u);
    const auto& asked = engine::MessageBox::getInstance().getHistory().back();
    EXPECT_EQ(asked.message, DesktopBridgeHost::kEndQuestion);
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"はい", "いいえ"}));
    // A frame passes before the checks so that anything put off to the next tick would be seen.
    tick();
    EXPECT_FALSE(GameScene_Base::isEndButtonClicked());
    EXPECT_EQ(DesktopBridgeHost::getInstance().interstitial(), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(DesktopBridgeHostTest, EscDuringAPlayPausesItBeforeAskingAndNoLeavesItPaused) {
    // The dialog routes are filled before the play starts, so the pause dialog can be opened from
    // it.
    PlayDialogs::fill(routes_);
    GameMainScene* play = startPlaying();
    engine::MessageBox::getInstance().setDefaultAnswer(1);
    pressEsc();
    EXPECT_TRUE(play->getIsUpdateSuspended());
    EXPECT_TRUE(ModalLayer_i01_Pause::getInstance()->isVisible());
    EXPECT_EQ(engine::MessageBox::getInstance().getHistory().size(), 1u);
}

// The default answer 0 means yes here. The order is cover, then ad, then end: the end comes only
// from the close button, not from the answer or from time passing.
TEST_F(DesktopBridgeHostTest, YesCoversTheSceneShowsTheClosingAdAndOnlyItsCloseEndsTheProgram) {
    GameScene_Base* game = gameScene();
    pressEsc();
    tick();
    EXPECT_TRUE(GameScene_Base::isEndButtonClicked());
    engine::Node* over = game->getChildByName("endOverLayer");
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->isVisible());
    engine::Node* ad = DesktopBridgeHost::getInstance().interstitial();
    ASSERT_NE(ad, nullptr);
    // The ad must lie above the cover, or the cover would hide it.
    EXPECT_GT(ad->getLocalZOrder(), GameScene_Base::kEndOverLayerZ);
    // 120 frames without input show that the ad does not end the program by itself.
    tick(120);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    pressEsc();  // the question is not asked twice
    EXPECT_EQ(engine::MessageBox::getInstance().getHistory().size(), 1u);
    tap(ad->getChildByName("CloseButton"));
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

// The wall is a local page, so opening and closing it must leave the seven jewels as they were.
// Closing removes the node at once, and the visit counts as one show.
TEST_F(DesktopBridgeHostTest, TheOfferWallShowsItsLocalPageOverTheGameAndCreditsNothing) {
    gameScene();
    engine::SettingsStore::getInstance().setIntegerForKey(UserDataKeys::JEWELS, 7);
    engine::SettingsStore::getInstance().flush();
    platform::TapjoyNativeBridge::showTapjoyOfferWallCpp();
    engine::Node* wall = DesktopBridgeHost::getInstance().offerWall();
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->getChildByName("Page"), nullptr);
    tick(10);
    tap(wall->getChildByName("CloseButton"));
    EXPECT_EQ(DesktopBridgeHost::getInstance().offerWall(), nullptr);
    EXPECT_EQ(engine::SettingsStore::getInstance().getIntegerForKey(UserDataKeys::JEWELS), 7);
    EXPECT_EQ(DesktopBridgeHost::getInstance().offerWallShows(), 1);
}

// The banner is a child of the running scene and would vanish with it, so the host has to add it
// to the next scene while it is switched on. The two ticks let the scene change take effect first;
// hiding removes it without a tick.
TEST_F(DesktopBridgeHostTest, TheBannerFollowsTheScenesWhileItIsOn) {
    plainScene();
    platform::AdBannerNativeBridge::setBannerVisibleCpp();
    EXPECT_NE(engine::Director::getInstance()->getRunningScene()->getChildByName(
                  "DesktopBridgeHost_banner"),
              nullptr);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    tick(2);
    engine::Scene* next = engine::Director::getInstance()->getRunningScene();
    EXPECT_NE(next->getChildByName("DesktopBridgeHost_banner"), nullptr);
    platform::AdBannerNativeBridge::setBannerHiddenCpp();
    EXPECT_EQ(next->getChildByName("DesktopBridgeHost_banner"), nullptr);
}

// The second argument picks the site: 0 opens the tweet page, 1 the Facebook one with the
// configured link. Text is percent-encoded byte by byte as UTF-8, so はち becomes six escapes. Left
// bare, the & and # in the first text would cut the query short.
TEST_F(DesktopBridgeHostTest, PostsOpenThePublicShareAddressesWithTheTextEncoded) {
    AppConfig::instance().set("share_link", "http://127.0.0.1:8765/share");
    NativeLauncher::openTweetDialog("a b&c=d#e", 0);
    NativeLauncher::openTweetDialog("はち", 1);
    const auto& opened = engine::UrlOpener::getInstance().getHistory();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].url, "https://twitter.com/intent/tweet?text=a%20b%26c%3Dd%23e");
    EXPECT_EQ(opened[1].url,
              "https://www.facebook.com/sharer/"
              "sharer.php?u=http%3A%2F%2F127.0.0.1%3A8765%2Fshare&quote=%E3%81%AF%E3%81%A1");
    // The launcher must report the host's own version, and it may not be empty.
    EXPECT_EQ(NativeLauncher::getAppVersion(), DesktopBridgeHost::appVersion());
    EXPECT_FALSE(NativeLauncher::getAppVersion().empty());
}

}  // namespace
