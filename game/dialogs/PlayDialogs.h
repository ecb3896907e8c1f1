#pragma once

struct PlayRoutes;
class GameMainScene;

// The play's two dialogs as routes of the play: the pause dialog opens from the scene's pause,
// the continue dialog from its first time up, both on "GameMainScene_UI" at the current depth.
namespace PlayDialogs {

// Fills the play's dialog routes: both dialogs placed while the play screen is built, and the
// two openers.
void fill(PlayRoutes& routes);
// Attaches the two dialogs, hidden, under the play's UI root.
void preSet(GameMainScene& scene);
// Opens the pause dialog, or resumes the play when the dialog is still lifting out.
void openPause(GameMainScene& scene);
// Opens the continue offer.
void openContinue(GameMainScene& scene);

}  // namespace PlayDialogs
