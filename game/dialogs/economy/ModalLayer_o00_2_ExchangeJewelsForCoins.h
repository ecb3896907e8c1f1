#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// Asks whether to exchange a row's jewels for its coins: OK leads to the result, which makes
// the exchange; Cancel closes and changes nothing.
class ModalLayer_o00_2_ExchangeJewelsForCoins : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_o00_2_ExchangeJewelsForCoins";

    static ModalLayer_o00_2_ExchangeJewelsForCoins* create();
    static ModalLayer_o00_2_ExchangeJewelsForCoins* getInstance();
    ~ModalLayer_o00_2_ExchangeJewelsForCoins() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void open(engine::Node* parent, int zOrder, int amounts, int costs);

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);

    int getAmounts() const { return amounts; }
    int getCosts() const { return costs; }

  private:
    int amounts = 0;
    int costs = 0;
    static ModalLayer_o00_2_ExchangeJewelsForCoins* _instance;
};
