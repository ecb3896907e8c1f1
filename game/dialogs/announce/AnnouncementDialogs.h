#pragma once

#include "game/dialogs/announce/ShareRoute.h"

struct GameMenuSceneRoutes;

// The after-play announcements as the menu's routes: each opener hands its record to its
// dialog, which opens on the menu's UI root and, once closed, asks the menu for the next.
namespace AnnouncementDialogs {

// Fills the high score, ranking-up and level-up openers; their share buttons take `share`.
void fill(GameMenuSceneRoutes& routes, ShareRoute share);

}  // namespace AnnouncementDialogs
