#pragma once

#include <functional>

struct GameMenuSceneRoutes;

namespace engine {
class Node;
}

// The menu's exchange dialogs as its routes: the empty-life notice, the offer of life points
// for jewels, the coins offers and the item select page's coins shortage notice, each opened
// on the menu's UI root at the depth the menu hands over.
namespace EconomyDialogs {

// Opens the request for life from friends from the life offer (empty: its button does
// nothing).
using RequestLifePoint = std::function<void(engine::Node* parent, int zOrder)>;

void fill(GameMenuSceneRoutes& routes, RequestLifePoint requestLifePoint = {});

}  // namespace EconomyDialogs
