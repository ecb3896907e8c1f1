#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// The result of the coins exchange. Opening it makes the exchange on the device: the jewels
// are taken and the coins added up to their cap (the jewels are taken even at the cap).
class ModalLayer_o00_3_ExchangeJewelsForCoins : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_o00_3_ExchangeJewelsForCoins";

    static ModalLayer_o00_3_ExchangeJewelsForCoins* create();
    static ModalLayer_o00_3_ExchangeJewelsForCoins* getInstance();
    ~ModalLayer_o00_3_ExchangeJewelsForCoins() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void open(engine::Node* parent, int zOrder, int amounts, int costs);

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    int amounts = 0;
    int costs = 0;
    static ModalLayer_o00_3_ExchangeJewelsForCoins* _instance;
};
