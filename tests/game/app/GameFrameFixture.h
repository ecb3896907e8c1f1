#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/app/GameScene_Base.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Tips.h"
#include "game/scenes/OpeningScene.h"

namespace quorvel::test {

// A scene of the frame with no interface of its own. It counts its instances (so a test sees
// when the engine lets one go) and the hooks the frame calls on it.
class FrameTestScene : public GameScene_Base {
  public:
    static inline int alive = 0;

    FrameTestScene() {
        textureAtlasName = "Common";
        ++alive;
    }
    ~FrameTestScene() override { --alive; }

    // A scene holding a new FrameTestScene layer; `out` receives the layer.
    static engine::Scene* make(FrameTestScene** out = nullptr, bool uncover = true) {
        engine::Scene* scene = engine::Scene::create();
        auto* layer = engine::createAutoreleased<FrameTestScene>();
        layer->uncover = uncover;
        scene->addChild(layer);
        if (out) *out = layer;
        return scene;
    }

    void sceneSetting(const std::string& name) override {
        ++settings;
        lastSheet = name;
        settingFrame = engine::Director::getInstance()->getTotalFrames();
        if (uncover) LoadingFullScreen_out(nullptr);
    }
    bool isPlayScene() const override { return play; }
    bool isTimeup() const override { return timeup; }
    bool gamePause() override {
        ++pauses;
        return true;
    }

    bool uncover = true;
    bool play = false;
    bool timeup = false;
    int settings = 0;
    int pauses = 0;
    unsigned long long settingFrame = 0;
    std::string lastSheet;
};

// The real launch on a null renderer: the built asset tree, a fresh writable directory with an
// empty settings store, a pinned random source, and a first scene chosen by the test.
class GameFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        std::random_device device;
        dir_ = std::filesystem::temp_directory_path() / ("quorvel-app-" + std::to_string(device()));
        std::filesystem::create_directories(dir_);
        GameApp::prepareStorage(dir_.string());
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(QUORVEL_ASSET_DIR);
        files->setSearchPaths({});
        engine::RandomSource::instance().seed(7);
        Tips::tipIndex = 0;
        FrameTestScene::alive = 0;
    }

    void TearDown() override {
        engine::Director* director = engine::Director::getInstance();
        SceneSwitch::dropSwitchReference(director->getRunningScene());
        director->reset();
        // Sheet loads still on their way hold their scene; let them arrive before the next test.
        for (int i = 0; i < 50; ++i) {
            director->tick(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::AutoreleasePool::current().drain();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        director->setRenderer(nullptr);
        GameScene_Base::clearEndButtonFlag();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs the launch sequence on a frame of the given size; `first` builds the first scene
    // (the opening movie when empty).
    bool launch(float width, float height, int maxTextureSize = 4096,
                std::function<engine::Scene*()> first = {}) {
        renderer_ = std::make_unique<engine::NullRenderer>(maxTextureSize);
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer_.get());
        director->setFrameSize(width, height);
        app_.setFirstScene(std::move(first));
        const bool ok = app_.applicationDidFinishLaunching();
        frame();
        return ok;
    }

    void frame(float dt = 1.0f / 60) { engine::Director::getInstance()->tick(dt); }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) frame();
    }
    // Frames until the condition holds (background loads finish on their own thread).
    bool frameUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void tap(engine::Vec2 p) {
        engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(engine::TouchPhase::Began, 0, p);
        d->dispatchTouch(engine::TouchPhase::Ended, 0, p);
    }
    engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::NullRenderer> renderer_;
    GameApp app_;
};

}  // namespace quorvel::test
