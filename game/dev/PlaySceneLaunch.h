#pragma once

#include <string>

#include "game/app/ItemSetInfo.h"

struct AppRoutes;

// Opening the play scene straight from the command line (`--start play [--items 0,5]
// [--autoplay]`), for development, demos and end-to-end runs.
namespace PlaySceneLaunch {

// Remembers the flags for the "play" scene factory; the program calls it before launching.
void configure(const std::string& items, bool autoplay);

// Under --autoplay, the plays the menu starts get the bot too (and report how they ended): the
// program hands its routes here once they are filled.
void driveMenuPlays(AppRoutes& app);
// How many plays the bot has been given since the program started.
int playsStarted();

// "0,5" -> eight flags with items 0 and 5 chosen; "" -> none. False (out untouched) on
// anything but item numbers 0 to 7 separated by commas.
bool parseItems(const std::string& text, ItemSelectedState& out);

}  // namespace PlaySceneLaunch
