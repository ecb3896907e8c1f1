#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ProtectedStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/play/PlaySceneFixture.h"

namespace dialogtest {

// The play fixture (null renderer, temp settings file, a play scene on demand) with the real
// asset tree on the search paths, so dialogs load their own layouts and sheet, and a plain
// running scene with a UI root for dialogs that need no play.
class DialogTest : public playtest::PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(QUORVEL_ASSET_DIR);
        files->setSearchPaths({"M", "M/BitmapFonts", "csb", "fonts"});
        engine::ProtectedStore::setSharedDirectory(dir_.string());
        ModalLayer_Base::resetZOrderCounts();
    }

    void TearDown() override {
        PlaySceneTest::TearDown();
        engine::LayoutLoader::clearCache();
        ModalLayer_Base::resetZOrderCounts();
    }

    // A running scene whose UI root ("UI") dialogs hang on.
    engine::Node* plainScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Node* ui = engine::Node::create();
        ui->setContentSize({640, 960});
        scene->addChild(ui, 0, "UI");
        engine::Director::getInstance()->runWithScene(scene);
        tick();
        return ui;
    }

    void seconds(float s) { tick(static_cast<int>(s * 60.0f + 0.5f)); }

    // A finger down and up on the middle of a node, as the player would tap it.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        const engine::Vec2 p = node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
        tapAt(p);
    }
    void tapAt(engine::Vec2 p) {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, p);
        events->dispatchTouch(engine::TouchPhase::Ended, 0, p);
        tick();
    }
};

}  // namespace dialogtest
