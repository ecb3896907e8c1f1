// The game's own routes, as the program fills them: a play made by the play route opens the
// real pause dialog, leaves through the menu route, and hands the table on to the menu.
#include "game/app/GameRoutes.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/app/SceneSwitch.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/ModalLayer_i01_Pause.h"
#include "game/play/GameMainScene.h"

namespace dialogtest {
namespace {

class MenuStandIn : public GameScene_Base {};

class GameRoutesTest : public DialogTest {
  protected:
    // The play route's scene, running until GO.
    GameMainScene* playFromTheRoute() {
        engine::Scene* scene = app_.play(GameScene_Base::SceneType::Menu, ItemSelectedState(8));
        if (!scene) return nullptr;
        auto* play = dynamic_cast<GameMainScene*>(scene->getChildren().front());
        engine::Director::getInstance()->runWithScene(scene);
        for (int i = 0; i < 2000 && play && !play->getUI(); ++i) {
            tick(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(tickUntil([play] { return play && play->isTouchListenerAttached(); }, 600));
        return play;
    }

    AppRoutes app_;
};

TEST_F(GameRoutesTest, APlayOfThePlayRoutePausesIntoItsDialogAndLeavesThroughTheMenuRoute) {
    GameRoutes::fill(app_);
    std::vector<GameScene_Base::MenuPageType> pages;
    MenuStandIn* menu = nullptr;
    app_.menu = [&](GameScene_Base::SceneType from, GameScene_Base::MenuPageType page,
                    const GameScoreData* record) {
        EXPECT_EQ(from, GameScene_Base::SceneType::Main);
        EXPECT_EQ(record, nullptr);
        pages.push_back(page);
        engine::Scene* scene = engine::Scene::create();
        menu = engine::createAutoreleased<MenuStandIn>();
        scene->addChild(menu);
        return scene;
    };
    GameMainScene* play = playFromTheRoute();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(&play->appRoutes(), &app_);

    auto* pause = ModalLayer_i01_Pause::getInstance();
    EXPECT_EQ(pause->getParent(), play->getUI());  // waiting, hidden, from the screen's build
    ASSERT_TRUE(play->gamePause());
    EXPECT_TRUE(pause->isVisible());
    seconds(0.7f);
    tap(pause->findUI("PageContainer/Window/GiveUpButton"));
    EXPECT_EQ(pages, (std::vector{GameScene_Base::MenuPageType::Ranking}));
    ASSERT_NE(menu, nullptr);
    // The menu was made without the table; the switch hands it on.
    EXPECT_EQ(&menu->appRoutes(), &app_);
    tick(120);
    SceneSwitch::dropSwitchReference(engine::Director::getInstance()->getRunningScene());
}

}  // namespace
}  // namespace dialogtest
