#pragma once

struct AppRoutes;
struct PlayRoutes;
struct GameMenuSceneRoutes;

// The one place where the game's routes are filled: which scene follows which, and who opens
// the play's dialogs. A new scene joins the game by filling its route here.
namespace GameRoutes {

// Fills the scene order into the application's table (GameApp::routes()).
void fill(AppRoutes& routes);
// The routes of a play reached through `app`: the menu through the table, the play dialogs,
// and the results sent to the server.
PlayRoutes playRoutes(const AppRoutes& app);
// The routes of a menu reached through `app`: the play it starts through the table, and the
// dialogs it opens (those not in the game yet stay empty).
GameMenuSceneRoutes menuRoutes(const AppRoutes& app);

}  // namespace GameRoutes
