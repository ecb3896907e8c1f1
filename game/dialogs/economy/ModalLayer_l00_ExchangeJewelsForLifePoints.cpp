/*
 * Shows the fixed offer of life points for jewels and sends the player on from it. The texts are
 * written once, when the UI is built, since the amounts stay the same for the object's life. A
 * press on the exchange button compares the spendable jewels with the price and opens either the
 * jewel shop or the question, which carries the amounts onward to the result. The request button
 * runs a route that has to be set from outside before it does something.
 */
#include "game/dialogs/economy/ModalLayer_l00_ExchangeJewelsForLifePoints.h"

#include <cstdio>

#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"
#include "game/dialogs/economy/ModalLayer_l01_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/SpendableJewels.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_l00_ExchangeJewelsForLifePoints* ModalLayer_l00_ExchangeJewelsForLifePoints::_instance =
    nullptr;

ModalLayer_l00_ExchangeJewelsForLifePoints* ModalLayer_l00_ExchangeJewelsForLifePoints::create() {
    return createAutoreleased<ModalLayer_l00_ExchangeJewelsForLifePoints>();
}
ModalLayer_l00_ExchangeJewelsForLifePoints*
ModalLayer_l00_ExchangeJewelsForLifePoints::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_l00_ExchangeJewelsForLifePoints::~ModalLayer_l00_ExchangeJewelsForLifePoints() {
    // Both the shared pointer and this object are passed, as create() can also make an instance
    // that _instance does not point to.
    forget(_instance, this);
}

void ModalLayer_l00_ExchangeJewelsForLifePoints::createUI() {
    setName(kName);
    // Without the layout there is nothing to fill or wire, so the texts and buttons are skipped
    // together.
    if (!loadLayout(kName)) return;
    char text[32];
    std::snprintf(text, sizeof text, "＋%d", amounts);
    PlayText::set(findUI("PageContainer/Window/AmountsText"), text);
    std::snprintf(text, sizeof text, "×%d", costs);
    PlayText::set(findUI("PageContainer/Window/CostsText"), text);
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
    setupButton("PageContainer/Window/ExchangeButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_exchangeButton(s, t); });
    setupButton("PageContainer/Window/RequestButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_requestButton(s, t); });
}

void ModalLayer_l00_ExchangeJewelsForLifePoints::open(Node* parent, int zOrder) {
    // Read before the base call, which may change it: the jewels panel is moved only when the
    // dialog goes from hidden to shown, not on a repeated open.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (!wasVisible) reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_l00_ExchangeJewelsForLifePoints::touchEvent_closeButton(Ref*,
                                                                        ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}

void ModalLayer_l00_ExchangeJewelsForLifePoints::touchEvent_exchangeButton(
    Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Jewels already promised to chosen items are not the player's to spend here.
    if (SpendableJewels::of(*this) < costs) {
        // With a price of 5, a player with 4 spendable jewels ends here and one with exactly 5
        // goes on to the question. Either dialog is opened on this dialog's parent, as a sibling
        // and not a child.
        ModalLayer_p01_ConfirmPurchasingJewels::getInstance()->open(getParent(), zOrderCounts());
        return;
    }
    ModalLayer_l01_ExchangeJewelsForLifePoints::getInstance()->open(getParent(), zOrderCounts(),
                                                                    amounts, costs);
}

void ModalLayer_l00_ExchangeJewelsForLifePoints::touchEvent_requestButton(Ref*,
                                                                          ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Calling an empty std::function would throw, hence the test.
    if (requestLifePoint_) requestLifePoint_(getParent(), zOrderCounts());
}
