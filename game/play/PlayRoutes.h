#pragma once

#include <functional>

#include "game/app/GameScene_Base.h"

class GameMainScene;
class GameScoreData;

namespace engine {
class Scene;
}

// Everything one play hands over to code outside the play: the menu it leaves for, the two
// dialogs it opens, and where its record goes. The play scene holds these as a field given
// when it is made, so a reader of any step (gamePause, time up, the results) finds its handler
// in one jump. The game fills them in one place (GameRoutes::playRoutes); the development
// launcher and tests fill their own.
//
// Each route may be empty; the comment of each says what the play does then.
struct PlayRoutes {
    // The menu scene to switch to (autoreleased): from the pause's give-up on the ranking page
    // (no record), and once the server has the score on the score page (the record). Empty or
    // null: the play stays on screen.
    std::function<engine::Scene*(GameScene_Base::SceneType from, GameScene_Base::MenuPageType page,
                                 const GameScoreData* record)>
        menu;
    // Opens the pause dialog over the play, which already stands still. Empty: the play stays
    // paused.
    std::function<void(GameMainScene& play)> openPauseDialog;
    // Opens the continue offer at the first time up. Empty: the offer counts as declined.
    std::function<void(GameMainScene& play)> openContinueDialog;
    // Run once the play screen is built, so that dialogs can wait on it, hidden.
    std::function<void(GameMainScene& play)> presetDialogs;
    // Takes the record once the final score is computed. Empty: the play sends it to the
    // server itself (sendDataAfterClear). Tests fill it to keep a play off the network.
    std::function<void(GameMainScene& play, const GameScoreData& record)> results;
};
