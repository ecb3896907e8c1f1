/*
 * Asks whether to go to the jewel shop when jewels are short. OK swaps this dialog for the shop on
 * the same parent, while Cancel only closes it; no jewel count is read or changed here. Opening
 * also re-orders the menu's jewel panel, as the shop does.
 */
#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"

#include "game/dialogs/ModalLayer_p00_PurchaseJewels.h"

using namespace engine;

ModalLayer_p01_ConfirmPurchasingJewels* ModalLayer_p01_ConfirmPurchasingJewels::_instance = nullptr;

ModalLayer_p01_ConfirmPurchasingJewels* ModalLayer_p01_ConfirmPurchasingJewels::create() {
    return createAutoreleased<ModalLayer_p01_ConfirmPurchasingJewels>();
}
ModalLayer_p01_ConfirmPurchasingJewels* ModalLayer_p01_ConfirmPurchasingJewels::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_p01_ConfirmPurchasingJewels::~ModalLayer_p01_ConfirmPurchasingJewels() {
    forget(_instance, this);
}

void ModalLayer_p01_ConfirmPurchasingJewels::createUI() {
    setName("ModalLayer_p01_ConfirmPurchasingJewels");
    if (!loadLayout("ModalLayer_p01_ConfirmPurchasingJewels")) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
}

void ModalLayer_p01_ConfirmPurchasingJewels::open(Node* parent, int zOrder) {
    // Taken first, because after the base call a first opening could not be told from a repeated
    // one.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (!wasVisible) reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_p01_ConfirmPurchasingJewels::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Closed first, so the shop takes this dialog's depth and nothing but it stays above.
    Node* parent = getParent();
    close();
    // With this dialog at 101 the counter is 102; close brings it to 101, and the shop opens there
    // and raises it to 102 again. Both happen in one handler, so an update waiting below for 101
    // does not run in between.
    ModalLayer_p00_PurchaseJewels::getInstance()->open(parent, zOrderCounts());
}

void ModalLayer_p01_ConfirmPurchasingJewels::touchEvent_cancelButton(Ref*,
                                                                     ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
