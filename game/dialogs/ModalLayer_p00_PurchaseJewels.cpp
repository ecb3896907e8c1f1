/*
 * Puts the jewel shop on screen and wires its close button and its free-jewels button, which calls
 * the platform bridge. Opening adds one step to the base class's work: the menu's jewel panel is
 * re-ordered against the depth the shop has taken.
 */
#include "game/dialogs/ModalLayer_p00_PurchaseJewels.h"

#include "game/platform/TapjoyNativeBridge.h"

using namespace engine;

ModalLayer_p00_PurchaseJewels* ModalLayer_p00_PurchaseJewels::_instance = nullptr;

ModalLayer_p00_PurchaseJewels* ModalLayer_p00_PurchaseJewels::create() {
    return createAutoreleased<ModalLayer_p00_PurchaseJewels>();
}
ModalLayer_p00_PurchaseJewels* ModalLayer_p00_PurchaseJewels::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_p00_PurchaseJewels::~ModalLayer_p00_PurchaseJewels() {
    forget(_instance, this);
}

void ModalLayer_p00_PurchaseJewels::createUI() {
    setName("ModalLayer_p00_PurchaseJewels");
    if (!loadLayout("ModalLayer_p00_PurchaseJewels")) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
    setupButton("PageContainer/Window/GetJewelsForFreeButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_getJewelsForFreeButton(s, t); });
}

void ModalLayer_p00_PurchaseJewels::open(Node* parent, int zOrder) {
    // Read before the base call, which shows the layer. A repeated open, or one during the closing
    // lift, finds it visible and leaves the panel alone.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (!wasVisible) reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_p00_PurchaseJewels::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}

void ModalLayer_p00_PurchaseJewels::touchEvent_getJewelsForFreeButton(Ref*,
                                                                      ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // The shop is not closed here and keeps its place in the depth count, so a dialog below that
    // waits for it goes on waiting.
    platform::TapjoyNativeBridge::showTapjoyOfferWallCpp();
}
