/*
 * Opens the settings dialog in a launched game, taps it through the touch dispatcher and checks
 * the effect on the audio volumes, the settings file, the routes and the version text. The fixture
 * builds a stub first scene with a 640 by 960 node as the dialog's parent. Tests usually open the
 * dialog, let it land, tap the centre of a node and then read the result from the engine
 * singletons or from disk. The dialog instance, the audio system, the settings store and the
 * z-order count are shared, so the order of opening, waiting and tapping matters.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/NativeBridgeHost.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/GameApp.h"
#include "game/app/GameConst.h"
#include "game/app/GameFrameFixture.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/common/ModalLayer_j00_Config.h"
#include "game/platform/NativeBridge.h"
#include "game/play/PlayText.h"

namespace {

using quorvel::test::FrameTestScene;
using Config = ModalLayer_j00_Config;

// The settings over a scene of the real launch (the built asset tree, the settings file in a
// fresh directory), with the menu's sheet for the switch pictures.
class ConfigTest : public quorvel::test::GameFrameTest {
  protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        // The lambda fills scene_ when the launch makes the first scene, and the lines below
        // dereference it. If the launch fails, the assertion returns from SetUp before they run.
        ASSERT_TRUE(launch(640, 960, 4096, [this] { return FrameTestScene::make(&scene_); }));
        ASSERT_TRUE(frameUntil([this] { return scene_->isLoadingFullScreenOutDone(); }));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GameMenuScene.plist");
        ui_ = engine::Node::create();
        ui_->setContentSize({640, 960});
        scene_->addChild(ui_);
        // The count is static, and openConfig passes it as the dialog's depth. Left over from an
        // earlier test, it would shift the depth that the tutorial route is checked against.
        ModalLayer_Base::resetZOrderCounts();
    }
    void TearDown() override {
        // The bridge host is a singleton that outlives the test, so a version method registered
        // here must not reach the next one. Tests that registered nothing run this too.
        engine::NativeBridgeHost::getInstance().unregisterStaticMethod(
            platform::NativeBridge::kActivityClass, "getAppVersionInJava",
            platform::NativeBridge::kTextResultSignature);
        GameFrameTest::TearDown();
    }
    // Opens the shared instance and runs 0.7 seconds of frames, so that the window is in place
    // before the caller taps. Routes set on the instance beforehand stay in use.
    Config* openConfig() {
        Config* config = Config::getInstance();
        config->open(ui_, ModalLayer_Base::zOrderCounts());
        seconds(0.7f);
        return config;
    }
    // Sends a real press and release at the node's centre instead of calling its handler, so a
    // control that ignores touches stays unchanged. A 100 by 40 node is touched at its local point
    // (50, 20). On a null node the assertion leaves only this helper, and the calling test goes
    // on.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        const engine::Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, p);
        events->dispatchTouch(engine::TouchPhase::Ended, 0, p);
        frame();
    }
    // Reads the file through a second store, so a value held only in the memory of the first one
    // is not seen. The default is true: a false result proves a write, while true also fits a key
    // that was never stored.
    bool storedOnDisk(const char* key) {
        engine::SettingsStore reread(engine::SettingsStore::getInstance().getFilePath());
        return reread.getBoolForKey(key, true);
    }

    FrameTestScene* scene_ = nullptr;
    engine::Node* ui_ = nullptr;
};

TEST_F(ConfigTest, MusicOffSilencesAtOnceAndStaysOffAfterARestart) {
    Config* config = openConfig();
    // Switch 0 is the music and switch 1 the effects; the tests rely on this order.
    engine::ui::ControlSwitch* music = config->getSwitches().at(0);
    ASSERT_TRUE(music->isOn());
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getBackgroundMusicVolume(), 1.0f);
    tap(music);
    EXPECT_FALSE(music->isOn());
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getEffectsVolume(), 1.0f);
    EXPECT_FALSE(storedOnDisk(UserDataKeys::BGM_CONFIG));
    EXPECT_TRUE(storedOnDisk(UserDataKeys::SE_CONFIG));

    // The program starts again on the same folder: a fresh store read from the file, and the
    // launch applies it.
    engine::AudioSystem::getInstance().setBackgroundMusicVolume(1.0f);
    // The volume was just put back to 1, so the 0 expected below has to come from the second
    // launch applying the stored setting. The storage must be prepared on the same folder before
    // that launch reads it.
    engine::Director::getInstance()->reset();
    GameApp::prepareStorage(dir_.string());
    GameApp again;
    FrameTestScene* second = nullptr;
    again.setFirstScene([&second] { return FrameTestScene::make(&second); });
    ASSERT_TRUE(again.applicationDidFinishLaunching());
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getBackgroundMusicVolume(), 0.0f);
    EXPECT_FALSE(
        engine::SettingsStore::getInstance().getBoolForKey(UserDataKeys::BGM_CONFIG, true));
}

TEST_F(ConfigTest, EffectsSwitchStoresAndAppliesItsOwnSetting) {
    Config* config = openConfig();
    tap(config->getSwitches().at(1));
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getEffectsVolume(), 0.0f);
    EXPECT_FALSE(storedOnDisk(UserDataKeys::SE_CONFIG));
    // The file holds false at this point, so reading true after this tap proves that switching
    // back on is written as well.
    tap(config->getSwitches().at(1));
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(storedOnDisk(UserDataKeys::SE_CONFIG));
}

TEST_F(ConfigTest, SwitchesAreDeadWhileTheDialogIsClosedOrClosing) {
    Config* config = Config::getInstance();
    // Puts the dialog in place without opening it, so its switches exist and can be tapped while
    // it still counts as closed.
    config->preSet(ui_, ModalLayer_Base::zOrderCounts());
    frame();
    engine::ui::ControlSwitch* music = config->getSwitches().at(0);
    tap(music);  // never opened
    EXPECT_TRUE(music->isOn());
    config->open(ui_, ModalLayer_Base::zOrderCounts());
    seconds(0.7f);
    config->close();
    // One frame is enough to start the closing and far too short to end it, so the next tap lands
    // in the middle of the movement.
    frame();
    tap(music);  // lifting out
    EXPECT_TRUE(music->isOn());
    seconds(0.5f);
    tap(music);  // closed
    EXPECT_TRUE(music->isOn());
    EXPECT_TRUE(storedOnDisk(UserDataKeys::BGM_CONFIG));
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getBackgroundMusicVolume(), 1.0f);
}

TEST_F(ConfigTest, VersionTextReadsVerAndThePlatformsVersion) {
    const struct {
        const char* reported;  // null: the platform has no such method
        const char* shown;
    } cases[] = {{"1.2.0", "Ver 1.2.0"}, {nullptr, "Ver "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        auto& host = engine::NativeBridgeHost::getInstance();
        if (c.reported) {
            // The lambda keeps its own copy of the text, so the registered method does not depend
            // on the table or on this block.
            const std::string version = c.reported;
            host.registerStaticMethod(platform::NativeBridge::kActivityClass, "getAppVersionInJava",
                                      platform::NativeBridge::kTextResultSignature,
                                      [version](const auto&) { return version; });
        } else {
            // Takes away what the first case registered. The text then ends after "Ver " with its
            // trailing space.
            host.unregisterStaticMethod(platform::NativeBridge::kActivityClass,
                                        "getAppVersionInJava",
                                        platform::NativeBridge::kTextResultSignature);
        }
        // Each instance reads the version once, when it is built.
        Config* config = Config::create();
        EXPECT_EQ(PlayText::get(config->findUI("PageContainer/Window/ApplicationVersionText")),
                  c.shown);
    }
}

TEST_F(ConfigTest, ButtonsLeadToTheNewsAndHelpPagesAndTheTutorial) {
    GameConst::WebViewURL::newsViewURL = "http://127.0.0.1:1/quorvel/news";
    GameConst::WebViewURL::helpViewURL = "http://127.0.0.1:1/quorvel/faq";
    std::vector<std::string> pages;
    engine::Node* tutorialParent = nullptr;
    int tutorialDepth = 0;
    Config* config = Config::getInstance();
    // These routes only record their arguments, so no page is loaded and no tutorial opens. They
    // have to be set before the buttons are tapped.
    config->setRoutes({[&pages](const std::string& url) { pages.push_back(url); },
                       [&](engine::Node* parent, int z) {
                           tutorialParent = parent;
                           tutorialDepth = z;
                       }});
    openConfig();
    tap(config->findUI("PageContainer/Window/NewsButton"));
    tap(config->findUI("PageContainer/Window/HelpButton"));
    // Comparing the whole list checks the order as well as the count: one entry for each tap, the
    // news first.
    EXPECT_EQ(pages, (std::vector<std::string>{GameConst::WebViewURL::newsViewURL,
                                               GameConst::WebViewURL::helpViewURL}));
    tap(config->findUI("PageContainer/Window/HowToPlayButton"));
    // Over the settings, which stay open beneath it.
    EXPECT_EQ(tutorialParent, ui_);
    // The open settings took the first depth and raised the count by one, so the tutorial gets the
    // next: 101 when the count starts at 100.
    EXPECT_EQ(tutorialDepth, ModalLayer_Base::INIT_ZORDER_COUNTS + 1);
    EXPECT_TRUE(config->isVisible());
}

}  // namespace
