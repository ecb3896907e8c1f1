#pragma once
// The HTML the stand-in serves: the game's web pages and the Parlo login pages.
#include <string>
#include <string_view>

namespace server {

std::string htmlEscape(std::string_view text);
// A whole page in the honey style around `body` (already HTML).
std::string honeyPage(std::string_view title, std::string_view body);
// The game's pages by name ("news", "help", "campaign", "agreement", "offerwall", "share",
// "index", "store_parlo", "store_line", "certification"); empty for an unknown name.
std::string gamePage(std::string_view name);

}  // namespace server
