/*
 * Runs the host headless with small applications and checks what reaches them and what the run
 * leaves behind. Input is injected from a callback that is given the frame number, travels through
 * the host and the director to the listeners of a scene, and is collected there for comparison
 * after the run. Other tests cover the exit code for a failed screenshot, settings that were never
 * flushed, and the limits of the null renderer. The director is a shared instance, so each test
 * resets it.
 */
#include "engine/platform/Host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListener.h"
#include "engine/director/Touch.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// One touch event as the listener saw it, with the location copied out at that moment in design
// coordinates, because the Touch object may change later.
struct Seen {
    TouchPhase phase;
    Vec2 location;
};

// Opens a scene that records every touch and back key it is given.
class RecordingApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolution(640, 960, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({40, 120, 200, 255}, 640, 960));
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back({TouchPhase::Began, t->getLocation()});
            // Returning true claims the touch, so its moved, ended and cancelled phases are
            // delivered to this listener as well.
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) {
            seen.push_back({TouchPhase::Moved, t->getLocation()});
        };
        listener->onTouchEnded = [this](Touch* t, Event*) {
            seen.push_back({TouchPhase::Ended, t->getLocation()});
        };
        listener->onTouchCancelled = [this](Touch* t, Event*) {
            seen.push_back({TouchPhase::Cancelled, t->getLocation()});
        };
        d->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, scene);
        auto* keys = EventListenerKeyboard::create();
        // Press and release both add to the same counter, so one back key may count once or twice;
        // the test therefore asks for at least 1.
        keys->onKeyReleased = [this](KeyCode, Event*) { ++backKeys; };
        keys->onKeyPressed = [this](KeyCode, Event*) { ++backKeys; };
        d->getEventDispatcher()->addListenerWithSceneGraphPriority(keys, scene);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    std::vector<Seen> seen;
    int backKeys = 0, backgrounds = 0, foregrounds = 0;
};

TEST(Host, InjectedInputTakesTheMousePathAndTheRunEndsWithAScreenshot) {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a string literal.
    char tmpl[] = "/tmp/quorvel-host-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;

    HostOptions options;
    options.headless = true;
    // Input is injected in frames 1 to 5, which leaves frame 6 to run after the last of it.
    options.frames = 7;
    options.frameWidth = 320;  // half the design size: show-all at scale 0.5
    options.frameHeight = 480;
    options.screenshot = dir + "/shot.png";
    RecordingApp app;
    {
        Host host(options);
        ASSERT_TRUE(host.init());
        // Frame 0 brings the scene in (a scene switch lands in the tick), so input starts
        // at frame 1.
        host.setFrameCallback([&host](unsigned long frame) {
            switch (frame) {
                case 1:
                    host.injectTouch(TouchPhase::Moved, {10, 10});  // no press yet: ignored
                    host.injectTouch(TouchPhase::Began, {0, 480});  // bottom-left pixel
                    break;
                case 2:
                    host.injectTouch(TouchPhase::Moved, {160, 240});
                    host.injectTouch(TouchPhase::Began, {1, 1});  // still pressed: ignored
                    break;
                case 3:
                    // This variant takes design coordinates, so (600, 900) is expected back
                    // unchanged, while injectTouch takes window pixels counted from the top left.
                    host.injectTouchAtDesignPoint(TouchPhase::Ended, {600, 900});
                    host.injectBackKey();
                    break;
                case 4:
                    host.injectTouchAtDesignPoint(TouchPhase::Began, {50, 60});
                    host.injectFocus(false);  // cancels the touch, then goes to background
                    host.injectFocus(false);  // reported once
                    break;
                case 5:
                    host.injectFocus(true);
                    break;
                default:
                    break;
            }
        });
        EXPECT_EQ(host.run(app), 0);
        EXPECT_EQ(host.framesRun(), 7u);
        Director::getInstance()->reset();
    }

    // Seven touch calls are injected, but the move before any press and the second press leave no
    // trace. The cancellation caused by the focus loss is the fifth entry.
    ASSERT_EQ(app.seen.size(), 5u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                 TouchPhase::Began, TouchPhase::Cancelled};
    // Window pixels are flipped vertically and divided by the scale 0.5. Pixel (0, 480) becomes
    // (0, 0), and pixel (160, 240) becomes (160 / 0.5, (480 - 240) / 0.5) = (320, 480).
    const Vec2 where[] = {{0, 0}, {320, 480}, {600, 900}, {50, 60}};
    for (std::size_t i = 0; i < app.seen.size(); ++i) {
        EXPECT_EQ(app.seen[i].phase, phases[i]) << i;
        // There are four expected locations for five events, so the index must stay below 4; for
        // the cancelled touch only the phase is checked.
        if (i < 4) {
            EXPECT_NEAR(app.seen[i].location.x, where[i].x, 0.01f) << i;
            EXPECT_NEAR(app.seen[i].location.y, where[i].y, 0.01f) << i;
        }
    }
    EXPECT_GE(app.backKeys, 1);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);

    DecodedImage shot = decodeImageFile(options.screenshot);
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 480);
    // The pixel at column 160 of row 240 is the middle of the picture. Each pixel takes 4 bytes,
    // and offset 2 is blue, the 200 in the layer's colour.
    EXPECT_EQ(shot.rgba[(240 * 320 + 160) * 4 + 2], 200);  // the scene's blue layer
    std::filesystem::remove_all(dir);
}

TEST(Host, AScreenshotThatCannotBeWrittenFailsTheRun) {
    HostOptions options;
    options.headless = true;
    options.frames = 1;
    options.frameWidth = 64;
    options.frameHeight = 96;
    // The parent directory does not exist, so the file cannot be created. Launch and init still
    // succeed, and the failure only shows in the value run() returns.
    options.screenshot = "/nonexistent-dir/quorvel/shot.png";
    RecordingApp app;
    Host host(options);
    ASSERT_TRUE(host.init());
    EXPECT_EQ(host.run(app), 1);
    Director::getInstance()->reset();
}

// Writes a setting at launch and leaves the flush to whoever comes next, as a play's
// experience points are written.
class UnflushedSettingApp : public RecordingApp {
  public:
    bool applicationDidFinishLaunching() override {
        SettingsStore::getInstance().setIntegerForKey("EXP", 42);
        return RecordingApp::applicationDidFinishLaunching();
    }
};

TEST(Host, SettingsWrittenWithoutAFlushSurviveTheEndOfTheRun) {
    char tmpl[] = "/tmp/quorvel-host-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string file = dir + "/settings.json";
    // The path is set before the application launches, so the value it writes then goes into the
    // temporary directory.
    SettingsStore::setSharedFilePath(file);

    HostOptions options;
    options.headless = true;
    options.frames = 3;
    options.frameWidth = 64;
    options.frameHeight = 96;
    UnflushedSettingApp app;
    {
        // The host is destroyed at the end of this block without the test flushing anything. The
        // check afterwards opens a new store on the same file, so 42 can only come from disk, and
        // -1 would mean it was lost.
        Host host(options);
        ASSERT_TRUE(host.init());
        EXPECT_EQ(host.run(app), 0);
    }
    Director::getInstance()->reset();
    // What the next start of the game reads.
    EXPECT_EQ(SettingsStore(file).getIntegerForKey("EXP", -1), 42);
    std::filesystem::remove_all(dir);
}

TEST(Host, TheNullRendererRunsHeadlessOnlyAndWithoutScreenshots) {
    RecordingApp app;
    HostOptions options;
    options.headless = true;
    options.frames = 4;
    options.renderer = "null";
    {
        Host host(options);
        ASSERT_TRUE(host.init());
        EXPECT_STREQ(host.rendererName(), "null");
        // The host reports no renderer of its own here, yet the director still has one to draw
        // through, so code that draws needs no special case.
        EXPECT_EQ(host.renderer(), nullptr);
        ASSERT_NE(Director::getInstance()->getRenderer(), nullptr);
        EXPECT_STREQ(Director::getInstance()->getRenderer()->name(), "null");
        // Headless: a picture asked for in the background arrives at the next frame.
        EXPECT_TRUE(TextureCache::getInstance()->decodesInline());
        EXPECT_EQ(host.run(app), 0);
        EXPECT_EQ(host.framesRun(), 4u);
        // The null renderer still counts draw calls, which shows that the scene was really
        // visited.
        EXPECT_GT(Director::getInstance()->getRenderer()->lastFrameStats().drawCalls, 0);
    }
    // Inline decoding belongs to the headless host and is switched off again once that host is
    // gone.
    EXPECT_FALSE(TextureCache::getInstance()->decodesInline());
    Director::getInstance()->reset();

    // Each copy changes one option of the setup that has just worked, so the refusal by init() can
    // be traced to the screenshot or to the window alone.
    HostOptions shot = options;
    shot.screenshot = "/tmp/quorvel-null-renderer-shot.png";
    EXPECT_FALSE(Host(shot).init());
    HostOptions windowed = options;
    windowed.headless = false;
    EXPECT_FALSE(Host(windowed).init());
    Director::getInstance()->reset();
}

}  // namespace
}  // namespace engine
