/*
 * Puts the life exchange to the player as a yes or no question and passes the same figures on to
 * the result. The four-argument open() stores the amounts, fills the texts from them and then
 * shows the dialog through the two-argument one. The offer compares the price with the spendable
 * jewels before it opens this question; no such test is made here, so another caller has to make
 * it first. No jewels or life points change until OK opens the result.
 */
#include "game/dialogs/economy/ModalLayer_l01_ExchangeJewelsForLifePoints.h"

#include <cstdio>

#include "game/dialogs/economy/ModalLayer_l01_2_ExchangeJewelsForLifePoints.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_l01_ExchangeJewelsForLifePoints* ModalLayer_l01_ExchangeJewelsForLifePoints::_instance =
    nullptr;

ModalLayer_l01_ExchangeJewelsForLifePoints* ModalLayer_l01_ExchangeJewelsForLifePoints::create() {
    return createAutoreleased<ModalLayer_l01_ExchangeJewelsForLifePoints>();
}
ModalLayer_l01_ExchangeJewelsForLifePoints*
ModalLayer_l01_ExchangeJewelsForLifePoints::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_l01_ExchangeJewelsForLifePoints::~ModalLayer_l01_ExchangeJewelsForLifePoints() {
    forget(_instance, this);
}

void ModalLayer_l01_ExchangeJewelsForLifePoints::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
}

void ModalLayer_l01_ExchangeJewelsForLifePoints::open(Node* parent, int zOrder) {
    // The state before the base call decides: the jewels panel is moved when the question newly
    // appears and left alone when it was showing already.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (!wasVisible) reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_l01_ExchangeJewelsForLifePoints::open(Node* parent, int zOrder, int amountsIn,
                                                      int costsIn) {
    // While the question still shows (closing included) it keeps what it asks.
    if (isVisible()) return;
    // Kept for the OK button, which hands exactly these figures to the result, so what is
    // exchanged matches what was asked.
    amounts = amountsIn;
    costs = costsIn;
    char text[96];
    std::snprintf(text, sizeof text, "×%d", amounts);
    PlayText::set(findUI("PageContainer/Window/AmountsText"), text);
    std::snprintf(text, sizeof text, "×%d", costs);
    PlayText::set(findUI("PageContainer/Window/CostsText"), text);
    std::snprintf(text, sizeof text, "ライフ×%dに交換しますか？", amounts);
    PlayText::set(findUI("PageContainer/Window/Question"), text);
    // The texts are in place before the dialog shows, so the previous question's figures do not
    // appear.
    open(parent, zOrder);
}

void ModalLayer_l01_ExchangeJewelsForLifePoints::touchEvent_OKButton(Ref*,
                                                                     ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Read before close(), so the result gets the right parent even if closing detaches this
    // dialog.
    Node* parent = getParent();
    close();
    // The members still hold the question's figures after close(). An offer of 5 for 5 arrives
    // there as amounts 5 and costs 5.
    ModalLayer_l01_2_ExchangeJewelsForLifePoints::getInstance()->open(parent, zOrderCounts(),
                                                                      amounts, costs);
}

void ModalLayer_l01_ExchangeJewelsForLifePoints::touchEvent_cancelButton(Ref*,
                                                                         ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
