/*
 * Stands in front of the life offer: OK replaces this notice with the offer, Cancel just dismisses
 * it. It has no use of its own for the request route and stores it only to pass it to the offer,
 * so the route must be set before OK is pressed.
 */
#include "game/dialogs/economy/ModalLayer_l03_EmptyLifePoints.h"

#include "game/dialogs/economy/ModalLayer_l00_ExchangeJewelsForLifePoints.h"

using namespace engine;

ModalLayer_l03_EmptyLifePoints* ModalLayer_l03_EmptyLifePoints::_instance = nullptr;

ModalLayer_l03_EmptyLifePoints* ModalLayer_l03_EmptyLifePoints::create() {
    return createAutoreleased<ModalLayer_l03_EmptyLifePoints>();
}
ModalLayer_l03_EmptyLifePoints* ModalLayer_l03_EmptyLifePoints::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_l03_EmptyLifePoints::~ModalLayer_l03_EmptyLifePoints() {
    forget(_instance, this);
}

void ModalLayer_l03_EmptyLifePoints::createUI() {
    setName(kName);
    // A failed load leaves both buttons without a handler.
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
}

void ModalLayer_l03_EmptyLifePoints::open(Node* parent, int zOrder) {
    // Remembered from before the base call, so that only a fresh appearance moves the jewels
    // panel.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (!wasVisible) reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_l03_EmptyLifePoints::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Closed first, so the offer takes this dialog's depth.
    Node* parent = getParent();
    close();
    ModalLayer_l00_ExchangeJewelsForLifePoints* offer =
        ModalLayer_l00_ExchangeJewelsForLifePoints::getInstance();
    // The offer is a shared instance that may hold a route from an earlier opening, so it is set
    // again before each opening from here, even when empty.
    offer->setRequestLifePointRoute(requestLifePoint_);
    offer->open(parent, zOrderCounts());
}

void ModalLayer_l03_EmptyLifePoints::touchEvent_cancelButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
