#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// Asks whether to exchange the offer's jewels for its life points: OK leads to the result,
// which makes the exchange; Cancel closes and changes nothing.
class ModalLayer_l01_ExchangeJewelsForLifePoints : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_l01_ExchangeJewelsForLifePoints";

    static ModalLayer_l01_ExchangeJewelsForLifePoints* create();
    static ModalLayer_l01_ExchangeJewelsForLifePoints* getInstance();
    ~ModalLayer_l01_ExchangeJewelsForLifePoints() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void open(engine::Node* parent, int zOrder, int amounts, int costs);

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    int amounts = 0;
    int costs = 0;
    static ModalLayer_l01_ExchangeJewelsForLifePoints* _instance;
};
