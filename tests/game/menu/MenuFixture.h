#pragma once
// The menu against the real stand-in server: the launch on a null renderer with the built
// asset tree, a temporary writable directory (settings file and "save.db"), the shared
// configuration for the credential, a pinned calendar clock, and the quorvel-server program on
// a loopback port.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "game/app/GameConst.h"
#include "game/app/UserDataKeys.h"
#include "game/menu/GameMenuScene.h"
#include "game/net/HelperFixture.h"
#include "game/net/LocalDatabase.h"
#include "game/net/NetFixture.h"
#include "game/net/Replies.h"
#include "game/net/RequestBodies.h"

namespace menutest {

namespace K = UserDataKeys;

// Monday 2026-01-05 12:00:00 UTC.
inline constexpr std::int32_t kNow = 1767614400;

class MenuTest : public nettest::HelperTest {
  protected:
    void SetUp() override {
        engine::Clock::instance().pin(kNow);
        HelperTest::SetUp();
        LocalDatabase::reset();
        GameConst::restartFlag = true;
        GameConst::showHishScoreAd = false;
        // The launch ran frames, which move a pinned clock; every test starts at kNow.
        at(0);
    }
    void TearDown() override {
        HelperTest::TearDown();
        server_.stop();
        engine::LayoutLoader::clearCache();
        engine::Clock::instance().unpin();
    }

    void startServer(bool seedDemo = false) {
        ASSERT_TRUE(server_.start(dir_.string() + "/server.db", seedDemo))
            << nettest::serverProgram();
        Urls::setApiRoot(server_.apiRoot());
    }
    std::string serverDb() const { return dir_.string() + "/server.db"; }

    // A guest account on the server; its id is stored as the player's.
    std::string registerGuest() {
        Exchange reply = exchange(Urls::NEW, RequestBodies::registration(""));
        std::string id = Replies::newGameUserId(reply.first).value_or("");
        store().setStringForKey(K::USER_ID, id);
        store().flush();
        return id;
    }
    // The clock moved to kNow + seconds (the frames then run from there).
    void at(double seconds) { engine::Clock::instance().pin(kNow + seconds); }

    // Switches from the scene on screen to a new menu and waits until it is built and
    // uncovered, as after a login or a play.
    GameMenuScene* openMenu(GameScene_Base::SceneType type, GameScene_Base::MenuPageType page,
                            const GameScoreData& record = {}, GameMenuSceneRoutes routes = {}) {
        engine::Scene* scene =
            GameMenuScene::createSceneWithPageType(type, page, record, std::move(routes));
        auto* menu = dynamic_cast<GameMenuScene*>(scene->getChildren().front());
        GameScene_Base::getInstance()->gotoNextScene(scene);
        EXPECT_TRUE(frameUntil([menu] {
            return GameScene_Base::getInstance() == menu && menu->isUIBuilt() &&
                   menu->isLoadingFullScreenOutDone();
        }));
        return menu;
    }
    // Frames until every request of the scene on screen has been answered.
    bool settleMenu() {
        return frameUntil(
            [] {
                GameScene_Base* s = GameScene_Base::getInstance();
                return !s || s->getLoadingMiniScreenCount() == 0;
            },
            20000);
    }
    // A finger down and up on the middle of a node.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
        frame();
    }
    void profile(int coins, int jewels, int lifePoints = 5) {
        store().setIntegerForKey(K::COINS, coins);
        store().setIntegerForKey(K::JEWELS, jewels);
        store().setIntegerForKey(K::LIFE_POINTS, lifePoints);
        store().setIntegerForKey(K::LIFE_POINTS_TIMER_THRESHOLD_DATE, kNow);
        store().setIntegerForKey(K::LEVEL, 1);
        store().setBoolForKey(K::TUTORIAL_FINISHED, true);
        store().setIntegerForKey(K::LAST_OPEN_INFORMATION, kNow);
        store().flush();
    }

    nettest::StandInServer server_;
};

}  // namespace menutest
