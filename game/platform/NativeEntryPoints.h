#pragma once

#include <string>

// The calls the app's host part makes into the game.
namespace platform {

// The login token handed back by the messenger app; flag 1 when the login started in guest
// play. The token goes to the protected store, the login flags to the settings.
void saveTokenCpp(const std::string& token, int flag);
// The player confirmed ending the app: cover the scene, nothing can be touched any more.
void clickedEndButton();
// About to ask whether to end: a running play pauses first.
void showEndAlertDialog();
// The closing ad is done (closed, or it could not load): the application ends.
void onAdClosedAndEndGame();
void onFailedToLoad();

}  // namespace platform
