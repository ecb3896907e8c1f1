/*
 * Asks the player to confirm one row of the coins offers. The row's coins and jewels come in
 * through the four-argument open(), are stored and shown, and go unchanged to the result when OK
 * is pressed. The list compares the row's price with the spendable jewels before opening this
 * question, which does not repeat that test. Cancel leaves the list beneath as it was.
 */
#include "game/dialogs/economy/ModalLayer_o00_2_ExchangeJewelsForCoins.h"

#include <cstdio>

#include "game/dialogs/economy/ModalLayer_o00_3_ExchangeJewelsForCoins.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_o00_2_ExchangeJewelsForCoins* ModalLayer_o00_2_ExchangeJewelsForCoins::_instance =
    nullptr;

ModalLayer_o00_2_ExchangeJewelsForCoins* ModalLayer_o00_2_ExchangeJewelsForCoins::create() {
    return createAutoreleased<ModalLayer_o00_2_ExchangeJewelsForCoins>();
}
ModalLayer_o00_2_ExchangeJewelsForCoins* ModalLayer_o00_2_ExchangeJewelsForCoins::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_o00_2_ExchangeJewelsForCoins::~ModalLayer_o00_2_ExchangeJewelsForCoins() {
    forget(_instance, this);
}

void ModalLayer_o00_2_ExchangeJewelsForCoins::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
}

void ModalLayer_o00_2_ExchangeJewelsForCoins::open(Node* parent, int zOrder) {
    // Must be read before the base call, which may make the dialog visible.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (wasVisible) return;
    // Both panels are moved because the exchange changes both counts; the life dialogs move the
    // jewels panel alone. The depth comes from getLocalZOrder() after the base call, not from the
    // parameter.
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_o00_2_ExchangeJewelsForCoins::open(Node* parent, int zOrder, int amountsIn,
                                                   int costsIn) {
    // While the question still shows (closing included) it keeps what it asks.
    if (isVisible()) return;
    // Set only past the visibility test, so a second row pressed while the question shows cannot
    // swap the figures under the text the player is reading.
    amounts = amountsIn;
    costs = costsIn;
    char text[96];
    // Row 3 of the list, for example, gives ×3600 here, ×3 for the jewels and 3600 again in the
    // question.
    std::snprintf(text, sizeof text, "×%d", amounts);
    PlayText::set(findUI("PageContainer/Window/AmountOfCoins"), text);
    std::snprintf(text, sizeof text, "×%d", costs);
    PlayText::set(findUI("PageContainer/Window/AmountOfJewels"), text);
    std::snprintf(text, sizeof text, "コイン×%dに交換しますか？", amounts);
    PlayText::set(findUI("PageContainer/Window/Question"), text);
    open(parent, zOrder);
}

void ModalLayer_o00_2_ExchangeJewelsForCoins::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Fetched while the dialog is still attached, since close() may take it off its parent.
    Node* parent = getParent();
    close();
    ModalLayer_o00_3_ExchangeJewelsForCoins::getInstance()->open(parent, zOrderCounts(), amounts,
                                                                 costs);
}

void ModalLayer_o00_2_ExchangeJewelsForCoins::touchEvent_cancelButton(Ref*,
                                                                      ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
