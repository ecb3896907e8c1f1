/*
 * Checks the game's start-up and its moves to and from the background. The first tests call the
 * pure choices directly: picture set, scaling policy, window size and search paths. The others
 * launch the app through the shared fixture, usually with a small test scene in place of the
 * opening, and look at what the launch left in the director, the audio system and the stores.
 * Several open a second SettingsStore on the same path, so that a value held in memory but not yet
 * written makes them fail.
 */
#include "game/app/GameApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/io/ProtectedStore.h"
#include "engine/platform/Host.h"
#include "game/app/GameConst.h"
#include "game/app/UserData.h"
#include "game/app/UserDataKeys.h"
#include "tests/game/app/GameFrameFixture.h"

namespace quorvel::test {
namespace {

using engine::ResolutionPolicy;

// The frame and its texture limit go in; the other three are the expected choice. An empty set
// means that no picture directory fits the frame.
struct FrameCase {
    double width, height;
    int maxTexture;
    const char* set;
    float scale;
    ResolutionPolicy policy;
};

TEST(GameAppResources, SetAndPolicyFollowTheFrame) {
    // The large set needs a width above 900 and a texture limit above 4000; otherwise a width
    // above 480 gets the medium one. The policy depends on shape alone: 1000 x 1551 has a ratio of
    // 1.551, above 1.55, and keeps its width fixed, while 1000 x 1550 is shown whole.
    const FrameCase cases[] = {
        {1080, 1920, 4096, "L", 2048.0f / 960.0f, ResolutionPolicy::FixedWidth},
        {1080, 1920, 4000, "M", 1.0f, ResolutionPolicy::FixedWidth},  // texture test is strict
        {900, 1600, 8192, "M", 1.0f, ResolutionPolicy::FixedWidth},   // width test is strict
        {901, 1600, 4001, "L", 2048.0f / 960.0f, ResolutionPolicy::FixedWidth},
        {481, 800, 2048, "M", 1.0f, ResolutionPolicy::FixedWidth},
        {480, 800, 8192, "", 1.0f, ResolutionPolicy::FixedWidth},
        {768, 1024, 8192, "M", 1.0f, ResolutionPolicy::ShowAll},
        {1000, 1550, 8192, "L", 2048.0f / 960.0f, ResolutionPolicy::ShowAll},  // exactly 1.55
        {1000, 1551, 8192, "L", 2048.0f / 960.0f, ResolutionPolicy::FixedWidth},
        {640, 960, 4096, "M", 1.0f, ResolutionPolicy::ShowAll},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " tex " +
                     std::to_string(c.maxTexture));
        const GameApp::Resources r = GameApp::chooseResources(c.width, c.height, c.maxTexture);
        EXPECT_EQ(r.directory, c.set);
        EXPECT_FLOAT_EQ(r.contentScaleFactor, c.scale);
        EXPECT_EQ(r.policy, c.policy);
    }
}

TEST(GameAppResources, TheDesktopWindowIsNeverTooNarrowForPictures) {
    struct Desktop {
        int usableWidth, usableHeight, expectedWidth, expectedHeight;
    };
    // A large desktop keeps the design size; a 1366 x 768 laptop (about 728 usable) would
    // shrink the window to 446 pixels wide, where no picture set exists, so it stays 481 wide.
    const Desktop desktops[] = {
        {2560, 1400, 640, 960}, {1366, 728, 481, 722}, {800, 560, 481, 722}};
    for (const Desktop& d : desktops) {
        SCOPED_TRACE(std::to_string(d.usableWidth) + " x " + std::to_string(d.usableHeight));
        // Both are read and written by fitWindowSize: they go in as the design size and come back
        // as the window size.
        int w = static_cast<int>(GameApp::kDesignWidth),
            h = static_cast<int>(GameApp::kDesignHeight);
        engine::fitWindowSize(w, h, d.usableWidth, d.usableHeight,
                              GameApp::kNarrowestFrameWithPictures);
        EXPECT_EQ(w, d.expectedWidth);
        EXPECT_EQ(h, d.expectedHeight);
        EXPECT_EQ(GameApp::chooseResources(w, h, 4096).directory, "M");
    }
    // Without a floor the laptop's window is shrunk to fit, keeping its shape.
    int w = 640, h = 960;
    // A floor of 0 switches the minimum off. 446 / 640 and 669 / 960 are both about 0.697, so the
    // two sides shrink by the same factor.
    engine::fitWindowSize(w, h, 1366, 728, 0);
    EXPECT_EQ(w, 446);
    EXPECT_EQ(h, 669);
}

TEST(GameAppResources, SearchPathsPutTheSetFirstAndTheRestBehindInOrder) {
    // These five are searched for every set; an empty set name puts nothing in front of them.
    const std::vector<std::string> common = {"csb", "fonts", "Particles", "sound/OGG/BGM",
                                             "sound/OGG/SE"};
    std::vector<std::string> large = {"L", "L/BitmapFonts"};
    large.insert(large.end(), common.begin(), common.end());
    EXPECT_EQ(GameApp::searchPathsFor("L"), large);
    EXPECT_EQ(GameApp::searchPathsFor(""), common);
}

// Gives the launch tests their own suite name; the app, its directory and the launch and frame
// helpers come from GameFrameTest.
class GameAppLaunch : public GameFrameTest {};

TEST_F(GameAppLaunch, LargeTallFrameLaunchesWithTheLargeSetAndTheSharedSheet) {
    // 1920 / 1080 is about 1.78 and both the width and the texture limit are above the large set's
    // bounds, so this frame takes the large set with a fixed width.
    ASSERT_TRUE(launch(1080, 1920, 4096, [] { return FrameTestScene::make(); }));
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getResolutionPolicy(), ResolutionPolicy::FixedWidth);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2048.0f / 960.0f);
    EXPECT_FLOAT_EQ(director->getWinSize().width, 640.0f);
    // With the width fixed at 640 the height follows the frame: 1920 * 640 / 1080 is about
    // 1137.78, not the design's 960.
    EXPECT_NEAR(director->getWinSize().height, 1920.0 * 640.0 / 1080.0, 0.01);
    // The interval is a float widened to double. Comparing with 1.0 / 60.0 in double would fail,
    // because the two differ by far more than this check tolerates.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), static_cast<double>(1.0f / 60.0f));

    // The set directories come first, the shared ones after, each resolved under the root.
    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    const std::vector<std::string> expected = GameApp::searchPathsFor("L");
    // Has to stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(paths.size(), expected.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_NE(paths[i].find(expected[i]), std::string::npos) << paths[i];
    }
    EXPECT_NE(
        engine::FileUtils::getInstance()->fullPathForFilename("Common.png").find("/L/Common.png"),
        std::string::npos);
    // The frame is looked up in the cache without loading anything here, so the launch itself must
    // have read the shared sheet.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Common_bear1.png"),
              nullptr);
    // Sound names carry no extension; the effects are found under sound/OGG/SE.
    EXPECT_NE(engine::FileUtils::getInstance()
                  ->fullPathForFilename("se_15_nowLoading.ogg")
                  .find("sound/OGG/SE/"),
              std::string::npos);
}

TEST_F(GameAppLaunch, CleanStoreGetsMusicAndEffectsOnAndBothKeysWritten) {
    ASSERT_TRUE(launch(640, 960, 4096, [] { return FrameTestScene::make(); }));
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getEffectsVolume(), 1.0f);
    // Read back from the file itself, not the store in memory.
    engine::SettingsStore reread(store().getFilePath());
    EXPECT_TRUE(reread.hasKey(UserDataKeys::BGM_CONFIG));
    EXPECT_TRUE(reread.hasKey(UserDataKeys::SE_CONFIG));
    EXPECT_TRUE(reread.getBoolForKey(UserDataKeys::BGM_CONFIG, false));
    EXPECT_TRUE(reread.getBoolForKey(UserDataKeys::SE_CONFIG, false));
}

TEST_F(GameAppLaunch, StoredSwitchesOffMuteAndStayOff) {
    // Both switches have to be stored before the launch, which reads them to set the volumes.
    store().setBoolForKey(UserDataKeys::BGM_CONFIG, false);
    store().setBoolForKey(UserDataKeys::SE_CONFIG, false);
    ASSERT_TRUE(launch(640, 960, 4096, [] { return FrameTestScene::make(); }));
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::getInstance().getEffectsVolume(), 0.0f);
    // The default is true here, so a key that the launch had dropped would read as on and fail the
    // check.
    EXPECT_FALSE(store().getBoolForKey(UserDataKeys::BGM_CONFIG, true));
    EXPECT_FALSE(store().getBoolForKey(UserDataKeys::SE_CONFIG, true));
}

TEST_F(GameAppLaunch, DefaultFirstSceneIsTheOpening) {
    // No scene factory is passed, so the app picks its own first scene.
    ASSERT_TRUE(launch(640, 960));
    ASSERT_NE(running(), nullptr);
    EXPECT_NE(dynamic_cast<OpeningScene*>(running()->getChildByName("OpeningScene")), nullptr);
}

TEST_F(GameAppLaunch, TokenIsNeverInTheSettingsFileInTheClear) {
    const std::string token = "parlo-token-5f2e9c1ab7";
    ASSERT_TRUE(launch(640, 960, 4096, [] { return FrameTestScene::make(); }));
    // The token goes to the protected store and an ordinary value to the settings store, so that
    // both have something to write before the files are searched.
    UserData::setUserToken(engine::ProtectedStore::getInstance(), token);
    store().setStringForKey(UserDataKeys::USER_ID, "u-1");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(UserData::getUserToken(engine::ProtectedStore::getInstance()), token);
    EXPECT_FALSE(store().hasKey(UserDataKeys::USER_TOKEN));

    // Counted because a search that found no files would pass without having checked anything.
    int filesSeen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
        if (!entry.is_regular_file()) continue;
        ++filesSeen;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        EXPECT_EQ(content.find(token), std::string::npos) << entry.path();
    }
    EXPECT_GE(filesSeen, 2);  // the settings file and the sealed store at least
}

TEST_F(GameAppLaunch, BackgroundStopsFramesAndStampsTheTime) {
    ASSERT_TRUE(launch(640, 960, 4096, [] { return FrameTestScene::make(); }));
    // Pinned so that the stamp can be compared exactly; it is released right after the call, so
    // that later code sees running time again.
    engine::Clock::instance().pin(1767225600.0);
    app_.applicationDidEnterBackground();
    engine::Clock::instance().unpin();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // Reading the file shows that the stamp is on disk by the time the background call returns,
    // without waiting for a later flush.
    engine::SettingsStore reread(store().getFilePath());
    EXPECT_EQ(reread.getIntegerForKey(UserDataKeys::LAST_BACKGROUND), 1767225600);
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

TEST_F(GameAppLaunch, ForegroundPausesOnlyAPlayThatIsStillRunning) {
    struct Case {
        bool play, timeup;
        int pauses;
    };
    for (const Case c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.play) + std::to_string(c.timeup));
        // The director is shared by all rounds of this loop, so the scene of the previous round
        // has to go before the app is launched again.
        engine::Director::getInstance()->reset();
        FrameTestScene* scene = nullptr;
        ASSERT_TRUE(launch(640, 960, 4096, [&] { return FrameTestScene::make(&scene); }));
        // Makes sure that the flags below are set on the scene the game itself regards as the
        // current one.
        ASSERT_EQ(GameScene_Base::getInstance(), scene);
        scene->play = c.play;
        scene->timeup = c.timeup;
        app_.applicationDidEnterBackground();
        app_.applicationWillEnterForeground();
        EXPECT_EQ(scene->pauses, c.pauses);
    }
}

TEST_F(GameAppLaunch, ForegroundHandsAPendingLoginToTheTitleRoutes) {
    FrameTestScene* scene = nullptr;
    ASSERT_TRUE(launch(640, 960, 4096, [&] { return FrameTestScene::make(&scene); }));
    int logins = 0;
    int titles = 0;
    // Counts the call and returns true, as the count is above 0 from the first call on.
    app_.routes().userLogin = [&](engine::Node*) { return ++logins > 0; };
    app_.routes().title = [&](GameScene_Base::SceneType) {
        ++titles;
        return FrameTestScene::make();
    };

    // Nothing pending: nothing happens.
    app_.applicationWillEnterForeground();
    EXPECT_EQ(logins + titles, 0);

    // Pending, not from guest play: the title scene on screen (by its node name) logs in.
    scene->setName("GameTitleScene");
    // IS_LOGIN marks a login as pending. The foreground call consumes it, so it has to be set
    // again for the guest case further down.
    store().setBoolForKey(UserDataKeys::IS_LOGIN, true);
    GameConst::fromGuest = false;
    app_.applicationWillEnterForeground();
    EXPECT_EQ(logins, 1);
    // Read with true as the default, so the flag must really be stored as false; a missing key
    // would fail.
    EXPECT_FALSE(
        engine::SettingsStore(store().getFilePath()).getBoolForKey(UserDataKeys::IS_LOGIN, true));

    // Pending from guest play: a new title scene finishes it.
    store().setBoolForKey(UserDataKeys::IS_LOGIN, true);
    GameConst::fromGuest = true;
    app_.applicationWillEnterForeground();
    // The flag is static and would carry over into later tests if it stayed set.
    GameConst::fromGuest = false;
    // The new title scene takes over while frames run, so a few are driven before the counts are
    // checked.
    frame();
    frame();
    EXPECT_EQ(titles, 1);
    // Still 1 from the first case: the guest path opens a title scene and does not call the login
    // route itself.
    EXPECT_EQ(logins, 1);
    engine::SettingsStore reread(store().getFilePath());
    EXPECT_TRUE(reread.getBoolForKey(UserDataKeys::FROM_GUEST));
    EXPECT_FALSE(reread.getBoolForKey(UserDataKeys::IS_LOGIN, true));
}

}  // namespace
}  // namespace quorvel::test
