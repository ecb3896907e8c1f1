#pragma once

struct GameMenuSceneRoutes;

namespace engine {
class Node;
}

// The mailbox and the friends' dialogs as openers: each attaches its dialog to `parent` at
// depth `zOrder`.
namespace SocialDialogs {

// Fills the menu's mailbox, invitation and present openers.
void fill(GameMenuSceneRoutes& routes);

void openMailBox(engine::Node* parent, int zOrder);
void openInviteFriends(engine::Node* parent, int zOrder);
// The friends who may be asked for a life point (opened from the life points offer).
void openRequestLifePoint(engine::Node* parent, int zOrder);

}  // namespace SocialDialogs
