#pragma once

class GameMainScene;

// Connects the play scene to its two dialogs: the pause dialog opens from the scene's pause,
// the continue dialog from its first time up, both on "GameMainScene_UI" at the current depth.
namespace PlayDialogs {

// Installs the openers and the placing of both dialogs when the play screen is built (done
// once at program start; tests call it themselves).
void install();
// Attaches the two dialogs, hidden, under the play's UI root.
void preSet(GameMainScene& scene);

}  // namespace PlayDialogs
