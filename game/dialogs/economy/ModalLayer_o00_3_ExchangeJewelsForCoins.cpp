/*
 * Exchanges jewels for coins while showing the result. The four-argument open() fills the texts,
 * shows the dialog and then updates the stored values and the menu's panels in one call. The
 * two-argument open() shows the dialog without exchanging, so callers that mean to exchange must
 * use the other.
 */
#include "game/dialogs/economy/ModalLayer_o00_3_ExchangeJewelsForCoins.h"

#include <cstdio>

#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_o00_3_ExchangeJewelsForCoins* ModalLayer_o00_3_ExchangeJewelsForCoins::_instance =
    nullptr;

ModalLayer_o00_3_ExchangeJewelsForCoins* ModalLayer_o00_3_ExchangeJewelsForCoins::create() {
    return createAutoreleased<ModalLayer_o00_3_ExchangeJewelsForCoins>();
}
ModalLayer_o00_3_ExchangeJewelsForCoins* ModalLayer_o00_3_ExchangeJewelsForCoins::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_o00_3_ExchangeJewelsForCoins::~ModalLayer_o00_3_ExchangeJewelsForCoins() {
    forget(_instance, this);
}

void ModalLayer_o00_3_ExchangeJewelsForCoins::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
}

void ModalLayer_o00_3_ExchangeJewelsForCoins::open(Node* parent, int zOrder) {
    // Lets a repeated open return before the panels are moved a second time.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (wasVisible) return;
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_o00_3_ExchangeJewelsForCoins::open(Node* parent, int zOrder, int amountsIn,
                                                   int costsIn) {
    // A result still on screen has made its exchange already; it is not made twice.
    if (isVisible() || !parent) return;
    // Reached only with a parent to open on, so nothing is spent for a result that has nowhere to
    // show.
    amounts = amountsIn;
    costs = costsIn;
    char text[96];
    std::snprintf(text, sizeof text, "×%d", amounts);
    PlayText::set(findUI("PageContainer/Window/AmountOfCoins"), text);
    std::snprintf(text, sizeof text, "コイン×%dに交換しました。", amounts);
    PlayText::set(findUI("PageContainer/Window/Message"), text);
    open(parent, zOrder);
    // Third is the change in coins, fourth the change in jewels, negative because they are paid:
    // row 5 passes 6200 and -5.
    updateUserDataAndPanelsInMenuScene(0, 0, amounts, -costs, 0);
}

void ModalLayer_o00_3_ExchangeJewelsForCoins::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
