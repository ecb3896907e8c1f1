#pragma once

#include <functional>

namespace engine {
class Node;
}

// Opens last week's prize animation on `parent` at depth `zOrder` for the 0-based place
// `index` with the `amount` of coins the server granted (credited at once).
using RankingBonusOpener =
    std::function<void(engine::Node* parent, int zOrder, int index, int amount)>;

// The opener of ModalLayer_f01_FullScreenAnimation_RankingBonus.
RankingBonusOpener rankingBonusOpener();
