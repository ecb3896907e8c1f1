#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// The five offers of coins for jewels, one row each with its exchange button. A row asks the
// question, or offers the jewel shop when the jewels the player can spend fall short; the
// list stays open beneath either.
class ModalLayer_o00_ExchangeJewelsForCoins : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_o00_ExchangeJewelsForCoins";
    static constexpr const char* kRowLayout =
        "ListViewItem/ListViewItem_ModalLayer_o00_ExchangeJewelsForCoins.csb";
    static constexpr int kOffers = 5;
    // Row n (1 to 5) gives this many coins for n jewels.
    static constexpr int amountsOfRow(int n) { return 1300 * n - 300; }

    static ModalLayer_o00_ExchangeJewelsForCoins* create();
    static ModalLayer_o00_ExchangeJewelsForCoins* getInstance();
    ~ModalLayer_o00_ExchangeJewelsForCoins() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void setListView();

    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_exchangeButton(engine::Ref* sender, engine::ui::TouchEventType type,
                                   int amounts, int costs);

  private:
    static ModalLayer_o00_ExchangeJewelsForCoins* _instance;
};
