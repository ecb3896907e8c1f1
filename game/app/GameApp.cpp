/*
 * Takes the application through launch, background and return. Launch picks a resource set from
 * the frame size and texture limit, registers the search paths, loads the shared sheet, applies
 * the sound settings and runs the first scene. Going to the background stops the animation and
 * stores the time; coming back restarts it, pauses a running play, hands on a pending login and
 * ends an opening movie still playing. Scene changes follow routes_, whose entries are tested
 * before use because they may be empty.
 */
#include "game/app/GameApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ProtectedStore.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/app/GameConst.h"
#include "game/app/GameScene_Base.h"
#include "game/app/Sound.h"
#include "game/app/UserDataKeys.h"
#include "game/scenes/OpeningScene.h"

using namespace engine;

namespace {

constexpr double kTallRatio = 1.55;
constexpr double kLargeFrameWidth = 900;
constexpr int kLargeTextureSize = 4000;
// This is 480, so that the strict comparison in chooseResources first succeeds at the 481 the
// header promises. The two must move together.
constexpr double kMediumFrameWidth = GameApp::kNarrowestFrameWithPictures - 1;
constexpr float kLargeSetHeight = 2048;
constexpr float kMediumSetHeight = 960;
constexpr const char* kSharedSheet = "Common";
constexpr const char* kTitleSceneName = "GameTitleScene";

// The member pointer selects the music or the effects volume, so one function serves both
// switches. A switch is either full volume or silence; `fallback` decides when nothing is stored
// yet.
void applyVolumeSetting(const char* key, bool fallback, void (AudioSystem::*setVolume)(float)) {
    SettingsStore& store = SettingsStore::getInstance();
    const bool on = store.getBoolForKey(key, fallback);
    (AudioSystem::getInstance().*setVolume)(on ? 1.0f : 0.0f);
    // Written back so that both switches exist from the first launch on.
    store.setBoolForKey(key, on);
}

}  // namespace

GameApp::Resources GameApp::chooseResources(double frameWidth, double frameHeight,
                                            int maxTextureSize) {
    Resources r;
    // A 640 x 1136 frame has ratio 1.775 and fits the width; 768 x 1024 has 1.33 and is shown
    // whole.
    r.policy = frameHeight / frameWidth > kTallRatio ? ResolutionPolicy::FixedWidth
                                                     : ResolutionPolicy::ShowAll;
    // Both conditions must hold for the large set. A frame 1080 wide with a texture limit of 8192
    // gets L at scale 2048 / 960, about 2.13; with a limit of 4000 it drops to M at scale 1. At
    // 480 or less the defaults stay: no directory, scale 1.
    if (frameWidth > kLargeFrameWidth && maxTextureSize > kLargeTextureSize) {
        r.directory = "L";
        r.contentScaleFactor = kLargeSetHeight / kDesignHeight;
    } else if (frameWidth > kMediumFrameWidth) {
        r.directory = "M";
        r.contentScaleFactor = kMediumSetHeight / kDesignHeight;
    }
    return r;
}

std::vector<std::string> GameApp::searchPathsFor(const std::string& setDirectory) {
    std::vector<std::string> paths;
    // For "L" the list is L, L/BitmapFonts and then the five common directories; without a set
    // only those five remain.
    if (!setDirectory.empty()) {
        paths.push_back(setDirectory);
        paths.push_back(setDirectory + "/BitmapFonts");
    }
    for (const char* p : {"csb", "fonts", "Particles", "sound/OGG/BGM", "sound/OGG/SE"})
        paths.emplace_back(p);
    return paths;
}

// Has to run before applicationDidFinishLaunching, which already reads and writes the volume
// switches through the settings store.
void GameApp::prepareStorage(const std::string& writableDirectory) {
    SettingsStore::setSharedFilePath(writableDirectory + "/" + SettingsStore::kFileName);
    ProtectedStore::setSharedDirectory(writableDirectory);
}

SurfaceAttributes GameApp::surfaceAttributes() const {
    SurfaceAttributes a;
    a.red = 8;
    a.green = 8;
    a.blue = 8;
    a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    return a;
}

bool GameApp::applicationDidFinishLaunching() {
    // The desktop host has made the window and its renderer before it calls here.
    Director* director = Director::getInstance();
    // Without a renderer the limit counts as 0, which rules out the large set.
    const int maxTexture = director->getRenderer() ? director->getRenderer()->maxTextureSize() : 0;
    const Size frame = director->getFrameSize();

    const Resources resources = chooseResources(frame.width, frame.height, maxTexture);
    director->setDesignResolution(kDesignWidth, kDesignHeight, resources.policy);
    if (!resources.directory.empty()) director->setContentScaleFactor(resources.contentScaleFactor);

    FileUtils* files = FileUtils::getInstance();
    // The paths are registered before the sheet and the sounds below, which are asked for by bare
    // file name.
    for (const std::string& path : searchPathsFor(resources.directory)) files->addSearchPath(path);
    // Divided in single precision and then widened, so the interval is the float nearest to 1/60,
    // not the double.
    director->setAnimationInterval(static_cast<double>(1.0f / 60.0f));

    const std::string sheet = kSharedSheet;
    TextureCache::getInstance()->addImage(sheet + ".png");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");

    AudioSystem& audio = AudioSystem::getInstance();
    // Set before the first preload, so that the preloaded names can already be resolved to full
    // paths.
    audio.setPathResolver([](const std::string& name) {
        return FileUtils::getInstance()->fullPathForFilename(name);
    });
    audio.preloadEffect(std::string(Sound::se_15_nowLoading) + Sound::extension);
    audio.preloadEffect(std::string(Sound::se_01_button1) + Sound::extension);

    applyVolumeSetting(UserDataKeys::BGM_CONFIG, UserDataKeys::BGM_CONFIG_DEFAULT,
                       &AudioSystem::setBackgroundMusicVolume);
    applyVolumeSetting(UserDataKeys::SE_CONFIG, UserDataKeys::SE_CONFIG_DEFAULT,
                       &AudioSystem::setEffectsVolume);
    SettingsStore::getInstance().flush();

    // A factory given to setFirstScene takes the place of the opening movie. Either scene passes
    // through routes_.hand, as the scenes made by the routes do.
    Scene* first = routes_.hand(firstScene_ ? firstScene_() : OpeningScene::createScene(routes_));
    // Nothing to show is the only way a launch cannot go on.
    if (!first) return false;
    director->runWithScene(first);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    SettingsStore& store = SettingsStore::getInstance();
    store.setIntegerForKey(
        UserDataKeys::LAST_BACKGROUND,
        static_cast<int>(static_cast<std::int32_t>(Clock::instance().nowSeconds())));
    // Written out at once, since a program in the background may be ended without another call.
    store.flush();
}

void GameApp::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();

    // A play left running would have gone on unattended; the player comes back to the pause.
    GameScene_Base* current = GameScene_Base::getInstance();
    if (current && current->isPlayScene() && !current->isTimeup()) current->gamePause();

    loginHandOff();

    Scene* running = director->getRunningScene();
    if (!running) return;
    // The cast yields null when the running scene has no such child, so other scenes are left
    // alone.
    auto* opening = dynamic_cast<OpeningScene*>(running->getChildByName(OpeningScene::kName));
    if (opening && opening->isPlaying()) opening->stopVideoAndReplaceScene();
}

void GameApp::loginHandOff() {
    SettingsStore& store = SettingsStore::getInstance();
    if (!store.getBoolForKey(UserDataKeys::IS_LOGIN, false)) return;
    // The flag is cleared and flushed before anything acts on it, so one login is handed on once,
    // even if no scene below can take it.
    store.setBoolForKey(UserDataKeys::IS_LOGIN, false);
    store.flush();

    // A login begun in guest play leaves the current scene for a new title scene. Any other login
    // is passed to the title layer already on screen, and nothing happens if another screen is
    // showing.
    if (GameConst::fromGuest) {
        GameScene_Base* current = GameScene_Base::getInstance();
        Scene* title = routes_.title ? routes_.title(GameScene_Base::SceneType::Opening) : nullptr;
        if (current && title) current->gotoNextScene(title);
        store.setBoolForKey(UserDataKeys::FROM_GUEST, true);
        store.flush();
        return;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    Node* title = running ? running->getChildByName(kTitleSceneName) : nullptr;
    if (title && routes_.userLogin) routes_.userLogin(title);
}
