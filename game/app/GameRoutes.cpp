#include "game/app/GameRoutes.h"

#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/menu/GameMenuScene.h"
#include "game/play/GameMainScene.h"
#include "game/play/PlayRoutes.h"

namespace GameRoutes {

void fill(AppRoutes& routes) {
    // The title is not in the game yet: its route stays empty, so the opening ends on its
    // black ground and the error dialog's OK leaves the player where they are.
    routes.menu = [&routes](AppRoutes::SceneType from, AppRoutes::MenuPageType page,
                            const GameScoreData* record) {
        return routes.hand(GameMenuScene::createSceneWithPageType(
            from, page, record ? *record : GameScoreData{}, menuRoutes(routes)));
    };
    routes.play = [&routes](AppRoutes::SceneType from, const ItemSelectedState& items) {
        return routes.hand(
            GameMainScene::createSceneWithItemSelectedState(from, items, playRoutes(routes)));
    };
}

PlayRoutes playRoutes(const AppRoutes& app) {
    PlayRoutes routes;
    // Asked for when the play leaves, so a menu route filled later is the one taken.
    routes.menu = [&app](AppRoutes::SceneType from, AppRoutes::MenuPageType page,
                         const GameScoreData* record) -> engine::Scene* {
        return app.menu ? app.menu(from, page, record) : nullptr;
    };
    PlayDialogs::fill(routes);
    return routes;
}

GameMenuSceneRoutes menuRoutes(const AppRoutes& app) {
    GameMenuSceneRoutes routes;
    // Asked for when the play starts, so a play route filled later is the one taken.
    routes.play = [&app](const ItemSelectedState& items) -> engine::Scene* {
        return app.play ? app.play(AppRoutes::SceneType::Menu, items) : nullptr;
    };
    return routes;
}

}  // namespace GameRoutes
