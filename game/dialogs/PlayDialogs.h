#pragma once

#include <functional>

class GameMainScene;
namespace engine {
class Scene;
}

// Connects the play scene to its two dialogs: the pause dialog opens from the scene's pause,
// the continue dialog from its first time up, both on "GameMainScene_UI" at the current depth.
namespace PlayDialogs {

// Installs the openers (done once at program start; tests call it themselves).
void install();
// Attaches the two dialogs, hidden, under the play's UI root.
void preSet(GameMainScene& scene);
// The pause dialog's give-up: leaves the play for the menu's page, through the factory the
// menu scene registers (a new menu scene, coming from a play, on that page). Without one the
// play stays as it is.
using MenuSceneFactory = std::function<engine::Scene*(int menuPageType)>;
void setMenuSceneFactory(MenuSceneFactory factory);
void giveUp(GameMainScene& scene, int menuPageType);

}  // namespace PlayDialogs
