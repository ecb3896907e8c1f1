/*
 * Stands between a shortage of coins and the list of coins offers: OK swaps this notice for the
 * list, Cancel dismisses it. It holds no amounts, since the player picks a row only in the list,
 * and it changes no counts itself.
 */
#include "game/dialogs/economy/ModalLayer_o01_ConfirmExchangingJewelsForCoins.h"

#include "game/dialogs/economy/ModalLayer_o00_ExchangeJewelsForCoins.h"

using namespace engine;

ModalLayer_o01_ConfirmExchangingJewelsForCoins*
    ModalLayer_o01_ConfirmExchangingJewelsForCoins::_instance = nullptr;

ModalLayer_o01_ConfirmExchangingJewelsForCoins*
ModalLayer_o01_ConfirmExchangingJewelsForCoins::create() {
    return createAutoreleased<ModalLayer_o01_ConfirmExchangingJewelsForCoins>();
}
ModalLayer_o01_ConfirmExchangingJewelsForCoins*
ModalLayer_o01_ConfirmExchangingJewelsForCoins::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_o01_ConfirmExchangingJewelsForCoins::~ModalLayer_o01_ConfirmExchangingJewelsForCoins() {
    forget(_instance, this);
}

void ModalLayer_o01_ConfirmExchangingJewelsForCoins::createUI() {
    setName(kName);
    // The buttons are looked up in the loaded layout, so wiring stops here when there is none.
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
}

void ModalLayer_o01_ConfirmExchangingJewelsForCoins::open(Node* parent, int zOrder) {
    // Kept from before the base call; a notice that was showing already leaves both panels at
    // their depth.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (wasVisible) return;
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_o01_ConfirmExchangingJewelsForCoins::touchEvent_OKButton(Ref*,
                                                                         ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Closed first, so the offers take this dialog's depth.
    Node* parent = getParent();
    close();
    // The list ignores this call when it is already visible or the parent is null; in the first
    // case it keeps its rows and depth.
    ModalLayer_o00_ExchangeJewelsForCoins::getInstance()->open(parent, zOrderCounts());
}

void ModalLayer_o01_ConfirmExchangingJewelsForCoins::touchEvent_cancelButton(
    Ref*, ui::TouchEventType type) {
    // Other touch phases, such as the start of the press, are ignored, so the notice closes on
    // release.
    if (!isTouchEnded(type)) return;
    close();
}
