#pragma once

struct GameMenuSceneRoutes;
namespace engine {
class Node;
}

// The menu's tutorial, campaign notice and settings as openers of the menu's routes.
namespace CommonDialogs {

// Fills the menu's `tutorial`, `information` and `config` openers, and takes the campaign
// page's address from the configuration.
void fill(GameMenuSceneRoutes& routes);

// Each opens its dialog on `parent` at `zOrder`, with the routes it leads on by.
void openTutorial(engine::Node* parent, int zOrder);
void openInformation(engine::Node* parent, int zOrder);
void openConfig(engine::Node* parent, int zOrder);

}  // namespace CommonDialogs
