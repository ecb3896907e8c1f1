#pragma once

// The social dialogs draw the menu's pictures (coins, jewels, life points, avatars, the mail
// thumbnail); over the play, whose scene does not hold the menu's sheet, they load it.
namespace SocialSheet {

inline constexpr const char* kName = "GameMenuScene";

void ensureLoaded();

}  // namespace SocialSheet
