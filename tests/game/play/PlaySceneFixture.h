#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "game/play/CustomPhysicsSprite.h"
#include "game/play/GameMainScene.h"
#include "game/play/GameMainUserController.h"
#include "game/play/PlayRoutes.h"
#include "game/play/RandomSource.h"

namespace playtest {

// Every picture the play asks for, as plain 100 x 100 frames (the hole 150 x 150) on one
// texture; two ball shapes in the physics cache, no jar walls (the pull keeps the balls
// together), and a settings file in a fresh temporary directory.
class PlaySceneTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Director* d = engine::Director::getInstance();
        d->reset();
        d->setRenderer(&renderer_);
        d->setFrameSize(640, 960);
        d->setDesignResolution(640, 960, engine::ResolutionPolicy::ShowAll);
        d->setContentScaleFactor(1.0f);
        d->startAnimation();  // an earlier test may have sent the app to the background
        GameScene_Base::clearEndButtonFlag();
        texture_ = renderer_.createTexture(512, 512, nullptr, "play-test-sheet");
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (int n = 1; n <= 9; ++n) {
            addFrame(CustomPhysicsSprite::normalFrameName(n), 100);
            addFrame(CustomPhysicsSprite::selectedFrameName(n), 100);
        }
        for (int level = 1; level <= 3; ++level) {
            addFrame(CustomPhysicsSprite::subtractionFrameName(level), 110);
            addFrame(CustomPhysicsSprite::subtractionEffectFrameName(level), 110);
        }
        for (const char* name :
             {"GameMainScene_glowLightOnBall.png", "GameMainScene_effect01_onBall.png",
              "GameMainScene_coin_onBall.png", "GameMainScene_specialWeaponTarget.png",
              "GameMainScene_messageAtReleaseBall_1.png", "GameMainScene_dust_blur.png"}) {
            addFrame(name, 100);
        }
        (void)frames;
        engine::PhysicsShapeCache::getInstance()->removeAllShapes();
        ASSERT_TRUE(engine::PhysicsShapeCache::getInstance()->addShapesWithData(kShapes));

        dir_ =
            std::filesystem::temp_directory_path() /
            ("quorvel-play-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::SettingsStore::setSharedFilePath((dir_ / "settings.json").string());
        // Nothing of the built asset tree: the frames above and no layouts.
        engine::FileUtils::getInstance()->setResourceRoot(dir_.string());
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::LayoutLoader::clearCache();  // parsed layouts are kept by file name
    }

    void TearDown() override {
        scene_.reset();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::current().drain();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::PhysicsShapeCache::getInstance()->removeAllShapes();
        engine::LayoutLoader::clearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void addFrame(const std::string& name, float size) {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(texture_.get(), engine::Rect{0, 0, size, size}), name);
    }

    // A scene that is running, as the menu would hand it to the director.
    GameMainScene* start(ItemSelectedState items = ItemSelectedState(8, false),
                         std::uint32_t seed = 11) {
        GameMainScene* layer = GameMainScene::createWithItemSelectedState(
            items, std::make_shared<SeededRandomSource>(seed), routes_);
        scene_ = layer;
        engine::Scene* s = engine::Scene::create();
        s->addChild(layer);
        engine::Director::getInstance()->runWithScene(s);
        // The sheet is asked for on the loader thread; its answer (none here) comes back
        // through the main queue, so give it real time before counting frames.
        for (int i = 0; i < 2000 && !layer->getUI(); ++i) {
            tick(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_NE(layer->getUI(), nullptr);
        return layer;
    }

    void tick(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->tick(dt);
            engine::AutoreleasePool::current().drain();
        }
    }

    // Frames until `done` holds; false when it never did within `limit`.
    bool tickUntil(const std::function<bool()>& done, int limit, float dt = kFrame) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            tick(1, dt);
        }
        return done();
    }

    // Until the jar and its balls are built (the sheet arrives from the loader thread).
    GameMainScene* startBuilt() {
        GameMainScene* scene = start();
        EXPECT_TRUE(tickUntil([scene] { return !scene->getBallsList().empty(); }, 600));
        return scene;
    }

    // From construction to GO: the touch listener is on and the clock runs.
    GameMainScene* startPlaying(ItemSelectedState items = ItemSelectedState(8, false)) {
        GameMainScene* scene = start(items);
        EXPECT_TRUE(tickUntil([scene] { return scene->isTouchListenerAttached(); }, 600));
        return scene;
    }

    static std::vector<int> ids(const std::vector<engine::RefPtr<CustomPhysicsSprite>>& sprites) {
        std::vector<int> out;
        for (const auto& s : sprites) out.push_back(s->getId());
        return out;
    }
    static std::vector<int> ids(const GameMainModel::BallInfoList& records) {
        std::vector<int> out;
        for (const auto& r : records) out.push_back(r->id);
        return out;
    }

    static constexpr const char* kShapes = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>960</real></dict>
  <key>bodies</key><dict>
    <key>GameMainScene_ball</key><dict>
      <key>anchorpoint</key><string>{0.5,0.5}</string>
      <key>fixtures</key><array><dict>
        <key>density</key><real>1</real><key>friction</key><real>0.2</real><key>restitution</key><real>0.1</real>
        <key>fixture_type</key><string>CIRCLE</string>
        <key>circle</key><dict><key>x</key><real>0</real><key>y</key><real>0</real><key>radius</key><real>48</real></dict>
      </dict></array>
    </dict>
    <key>GameMainScene_subtractionBall</key><dict>
      <key>anchorpoint</key><string>{0.5,0.5}</string>
      <key>fixtures</key><array><dict>
        <key>density</key><real>1</real><key>friction</key><real>0.2</real><key>restitution</key><real>0.1</real>
        <key>fixture_type</key><string>CIRCLE</string>
        <key>circle</key><dict><key>x</key><real>0</real><key>y</key><real>0</real><key>radius</key><real>54</real></dict>
      </dict></array>
    </dict>
  </dict>
</dict></plist>)";

    engine::NullRenderer renderer_;
    engine::RefPtr<engine::Texture> texture_;
    // The routes the next start() gives its play (none: a play on its own).
    PlayRoutes routes_;
    engine::RefPtr<GameMainScene> scene_;
    std::filesystem::path dir_;
};

}  // namespace playtest
