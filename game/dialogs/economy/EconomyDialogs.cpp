/*
 * Fills four entries of the menu's route table with lambdas that fetch a shared dialog and open it
 * on the given node and depth. The two life dialogs receive the friends' request route on each
 * call, just before opening, because a shared dialog would otherwise keep the route it was last
 * given. The two coins dialogs take no route.
 */
#include "game/dialogs/economy/EconomyDialogs.h"

#include "game/dialogs/economy/ModalLayer_l00_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_l03_EmptyLifePoints.h"
#include "game/dialogs/economy/ModalLayer_o00_ExchangeJewelsForCoins.h"
#include "game/dialogs/economy/ModalLayer_o01_ConfirmExchangingJewelsForCoins.h"
#include "game/menu/GameMenuSceneRoutes.h"

namespace EconomyDialogs {

void fill(GameMenuSceneRoutes& routes, RequestLifePoint requestLifePoint) {
    // Captured by value, so the route outlives this call. An empty one is handed on too and
    // replaces an earlier route.
    routes.emptyLifePoints = [requestLifePoint](engine::Node* ui, int zOrder) {
        ModalLayer_l03_EmptyLifePoints* dialog = ModalLayer_l03_EmptyLifePoints::getInstance();
        dialog->setRequestLifePointRoute(requestLifePoint);
        dialog->open(ui, zOrder);
    };
    routes.exchangeJewelsForLifePoints = [requestLifePoint](engine::Node* ui, int zOrder) {
        ModalLayer_l00_ExchangeJewelsForLifePoints* dialog =
            ModalLayer_l00_ExchangeJewelsForLifePoints::getInstance();
        dialog->setRequestLifePointRoute(requestLifePoint);
        dialog->open(ui, zOrder);
    };
    routes.exchangeJewelsForCoins = [](engine::Node* ui, int zOrder) {
        ModalLayer_o00_ExchangeJewelsForCoins::getInstance()->open(ui, zOrder);
    };
    routes.confirmExchangingJewelsForCoins = [](engine::Node* ui, int zOrder) {
        ModalLayer_o01_ConfirmExchangingJewelsForCoins::getInstance()->open(ui, zOrder);
    };
}

}  // namespace EconomyDialogs
