/*
 * Lists the coins offers and starts the exchange of the row that is pressed. Each opening rebuilds
 * the rows, and each row's button holds its own coins and price, so the touch handler needs no
 * lookup to know which row it serves. The handler weighs the price against the spendable jewels
 * and opens the jewel shop or the question. The list itself changes no counts.
 */
#include "game/dialogs/economy/ModalLayer_o00_ExchangeJewelsForCoins.h"

#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"
#include "game/dialogs/economy/ModalLayer_o00_2_ExchangeJewelsForCoins.h"
#include "game/dialogs/economy/SpendableJewels.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_o00_ExchangeJewelsForCoins* ModalLayer_o00_ExchangeJewelsForCoins::_instance = nullptr;

ModalLayer_o00_ExchangeJewelsForCoins* ModalLayer_o00_ExchangeJewelsForCoins::create() {
    return createAutoreleased<ModalLayer_o00_ExchangeJewelsForCoins>();
}
ModalLayer_o00_ExchangeJewelsForCoins* ModalLayer_o00_ExchangeJewelsForCoins::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_o00_ExchangeJewelsForCoins::~ModalLayer_o00_ExchangeJewelsForCoins() {
    forget(_instance, this);
}

void ModalLayer_o00_ExchangeJewelsForCoins::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
}

void ModalLayer_o00_ExchangeJewelsForCoins::open(Node* parent, int zOrder) {
    // Tested before the rows are rebuilt, so a list already on screen does not lose the row being
    // touched.
    if (isVisible() || !parent) return;
    // Filled before the base call, so the rows are there when the list appears.
    setListView();
    ModalLayer_Base::open(parent, zOrder);
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_o00_ExchangeJewelsForCoins::setListView() {
    auto* list = dynamic_cast<ui::ListView*>(findUI("PageContainer/Window/ListView"));
    if (!list) return;
    // The dialog is shared and opened again and again; without this a second opening would show
    // ten rows instead of five.
    list->removeAllItems();
    std::vector<ui::Widget*> rows;
    for (int n = 1; n <= kOffers; ++n) {
        Node* content = LayoutLoader::createNode(kRowLayout);
        // A row whose layout does not load is left out, and the others still appear with their own
        // amounts.
        if (!content) continue;
        // The list takes widgets while the loaded content is a plain node, so it is wrapped in a
        // layout. The wrapper gets the content's size, as the list places its items by their size.
        ui::Layout* row = ui::Layout::create();
        row->setContentSize(content->getContentSize());
        row->addChild(content);
        // Row 1 gives 1000 coins for 1 jewel and row 5 gives 6200 for 5: each further jewel adds
        // 1300, so the larger rows give more coins per jewel.
        const int amounts = amountsOfRow(n);
        const int costs = n;
        PlayText::set(findNodeByPath(content, "Amount"),
                      PlayText::prefixed("×", PlayText::withCommas(amounts)));
        PlayText::set(findNodeByPath(content, "Costs"), "×" + std::to_string(costs));
        if (auto* button = findNodeByPath<ui::Button>(content, "ExchangeButton")) {
            button->setPressedActionEnabled(true);
            // The two figures are captured by value, because they are locals that end with each
            // turn of the loop.
            button->addTouchEventListener([this, amounts, costs](Ref* s, ui::TouchEventType t) {
                touchEvent_exchangeButton(s, t, amounts, costs);
            });
        }
        rows.push_back(row);
    }
    list->pushBackCustomItems(rows);
}

void ModalLayer_o00_ExchangeJewelsForCoins::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}

void ModalLayer_o00_ExchangeJewelsForCoins::touchEvent_exchangeButton(Ref*, ui::TouchEventType type,
                                                                      int amounts, int costs) {
    if (!isTouchEnded(type)) return;
    // Row 3 costs 3 jewels: with 2 to spend the shop opens, with 3 the question does.
    if (SpendableJewels::of(*this) < costs) {
        ModalLayer_p01_ConfirmPurchasingJewels::getInstance()->open(getParent(), zOrderCounts());
        return;
    }
    ModalLayer_o00_2_ExchangeJewelsForCoins::getInstance()->open(getParent(), zOrderCounts(),
                                                                 amounts, costs);
}
