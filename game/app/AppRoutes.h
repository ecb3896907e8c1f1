#pragma once

#include <functional>

#include "game/app/GameScene_Base.h"
#include "game/app/ItemSetInfo.h"

class GameScoreData;

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The order of the game's scenes, as one table: where the opening leads, how a title, a menu or
// a play scene is made, and who finishes a login that came back while the app was away. No
// scene knows another scene's class; it asks its table. The program fills the table once
// (GameRoutes::fill) and GameApp owns it for the whole run; tests fill their own.
//
// Every route may be empty: a scene that finds its route empty stays where it is (the opening
// ends on its black ground, the error dialog's OK does nothing, a pending login waits).
//
// Scenes keep a pointer to the table, and the routes that make scenes hand it on (hand()), so
// the table is neither copied nor moved.
struct AppRoutes {
    using SceneType = GameScene_Base::SceneType;
    using MenuPageType = GameScene_Base::MenuPageType;

    AppRoutes() = default;
    AppRoutes(const AppRoutes&) = delete;
    AppRoutes& operator=(const AppRoutes&) = delete;

    // A new title scene (autoreleased), reached from `from`: the opening's end, the error
    // dialog's OK, a guest login that came back.
    std::function<engine::Scene*(SceneType from)> title;
    // A new menu scene on `page`; `record` is the finished play's score on the score page, null
    // otherwise.
    std::function<engine::Scene*(SceneType from, MenuPageType page, const GameScoreData* record)>
        menu;
    // A new play scene with the chosen items, its own routes filled (GameRoutes::playRoutes).
    std::function<engine::Scene*(SceneType from, const ItemSelectedState& items)> play;
    // Finishes a messenger login on the title layer on screen (the node named
    // "GameTitleScene"); false when that node is not a title scene.
    std::function<bool(engine::Node* titleLayer)> userLogin;

    // Gives this table to the game scene layers of `scene` and returns `scene` (null stays
    // null), so that a route's new scene can itself follow the routes.
    engine::Scene* hand(engine::Scene* scene) const;
};
