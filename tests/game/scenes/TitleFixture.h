#pragma once
// The title scene against the real stand-in server: the built asset tree, a fresh writable
// directory (settings file, protected store, save.db), the server on a loopback port, and a
// finger that taps nodes through the engine's touch path.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ProtectedStore.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/app/AppRoutes.h"
#include "game/app/GameApp.h"
#include "game/app/GameConst.h"
#include "game/app/SceneSwitch.h"
#include "game/app/UserData.h"
#include "game/app/UserDataKeys.h"
#include "game/net/NetFixture.h"
#include "game/scenes/GameTitleScene.h"

namespace titletest {

class TitleTest : public nettest::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        GameApp::prepareStorage(dir_);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(QUORVEL_ASSET_DIR);
        files->setSearchPaths(GameApp::searchPathsFor("M"));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common.plist",
                                                                         "Common.png");
        engine::MessageBox::getInstance().setHeadless(true);
        engine::MessageBox::getInstance().clearHistory();
        engine::UrlOpener::getInstance().setHeadless(true);
        engine::UrlOpener::getInstance().clearHistory();
        GameConst::fromGuest = false;
    }
    void TearDown() override {
        // A scene reached through a switch carries the switch's reference.
        SceneSwitch::dropSwitchReference(engine::Director::getInstance()->getRunningScene());
        NetTest::TearDown();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }
    std::string text(const char* key) { return store().getStringForKey(key); }
    int number(const char* key) { return store().getIntegerForKey(key); }
    bool flag(const char* key) { return store().getBoolForKey(key, false); }
    std::string saveDb() const { return dir_ + "/save.db"; }

    // The scene order the title follows: the menu hand-offs are counted (the title stays on
    // screen), a new title keeps the test's own routes.
    AppRoutes appRoutes_;
    int menuCalls = 0;
    std::vector<std::string> errors;
    std::vector<std::string> pages;
    GameTitleScene::Routes routes() {
        GameTitleScene::Routes r;
        r.error = [this](const std::string& m) { errors.push_back(m); };
        return r;
    }

    // The title on screen, built and uncovered.
    GameTitleScene* showTitle(GameTitleScene::Routes r) {
        appRoutes_.menu = [this](AppRoutes::SceneType, AppRoutes::MenuPageType,
                                 const GameScoreData*) -> engine::Scene* {
            ++menuCalls;
            return nullptr;
        };
        appRoutes_.title = [this, r](AppRoutes::SceneType from) {
            return appRoutes_.hand(GameTitleScene::createScene(from, r));
        };
        engine::Scene* scene =
            appRoutes_.hand(GameTitleScene::createScene(GameScene_Base::SceneType::Opening, r));
        if (!scene) return nullptr;
        engine::Director::getInstance()->runWithScene(scene);
        auto* title = dynamic_cast<GameTitleScene*>(scene->getChildByName(GameTitleScene::kName));
        if (!pumpUntil([&] { return title->getUI() && settled(title); })) return nullptr;
        return title;
    }
    GameTitleScene* showTitle() { return showTitle(routes()); }

    static bool settled(GameTitleScene* title) {
        return title->isLoadingFullScreenOutDone() && title->getLoadingMiniScreenCount() == 0;
    }
    bool pumpSettled(GameTitleScene* title) {
        return pumpUntil([&] { return settled(title); });
    }
    // Runs frames for a while of play time (animations, transitions).
    void frames(int n) {
        for (int i = 0; i < n; ++i) tick();
    }

    void tapAt(engine::Vec2 p) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, p);
        events->dispatchTouch(engine::TouchPhase::Ended, 0, p);
    }
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    static bool shown(engine::Node* n) { return n && n->isVisible(); }

    // The installation of a Parlo player: a registered account and a token the server knows.
    void becomeParloPlayer(const std::string& gameUserId, const std::string& token) {
        store().setBoolForKey(UserDataKeys::FIRST_PLAY, false);
        store().setStringForKey(UserDataKeys::USER_ID, gameUserId);
        store().setBoolForKey(UserDataKeys::IS_PL_USER, true);
        store().setBoolForKey(UserDataKeys::IS_PL_USER_BEFORE, true);
        store().flush();
        UserData::setUserToken(engine::ProtectedStore::getInstance(), token);
    }
};

}  // namespace titletest
