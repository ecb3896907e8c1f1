#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// The result of the life exchange. Opening it makes the exchange: the jewels are taken, the
// life points added up to their cap, and the new count reported to the server.
class ModalLayer_l01_2_ExchangeJewelsForLifePoints : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_l01_2_ExchangeJewelsForLifePoints";
    static constexpr const char* kReason = "exchange";

    static ModalLayer_l01_2_ExchangeJewelsForLifePoints* create();
    static ModalLayer_l01_2_ExchangeJewelsForLifePoints* getInstance();
    ~ModalLayer_l01_2_ExchangeJewelsForLifePoints() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void open(engine::Node* parent, int zOrder, int amounts, int costs);

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    void exchange();

    int amounts = 0;
    int costs = 0;
    static ModalLayer_l01_2_ExchangeJewelsForLifePoints* _instance;
};
