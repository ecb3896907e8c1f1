/*
 * Wraps the prize animation's shared instance in a callable that captures nothing and asks
 * getInstance() for the dialog at each call.
 */
#include "game/dialogs/announce/RankingBonusOpener.h"

#include "game/dialogs/announce/ModalLayer_f01_FullScreenAnimation_RankingBonus.h"

RankingBonusOpener rankingBonusOpener() {
    return [](engine::Node* parent, int zOrder, int index, int amount) {
        ModalLayer_f01_FullScreenAnimation_RankingBonus::getInstance()->open(parent, zOrder, index,
                                                                             amount);
    };
}
