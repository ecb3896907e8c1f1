#include "game/app/GameRoutes.h"

#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/play/GameMainScene.h"
#include "game/play/PlayRoutes.h"

namespace GameRoutes {

void fill(AppRoutes& routes) {
    // The title and the menu are not in the game yet: their routes stay empty, so the opening
    // ends on its black ground and a play stays on screen when it would leave.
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

}  // namespace GameRoutes
