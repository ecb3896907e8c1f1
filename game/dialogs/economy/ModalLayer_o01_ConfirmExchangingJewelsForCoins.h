#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// Says coins are short for the item just chosen and offers the exchange of jewels for coins:
// OK leads to the offers, Cancel closes.
class ModalLayer_o01_ConfirmExchangingJewelsForCoins : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_o01_ConfirmExchangingJewelsForCoins";

    static ModalLayer_o01_ConfirmExchangingJewelsForCoins* create();
    static ModalLayer_o01_ConfirmExchangingJewelsForCoins* getInstance();
    ~ModalLayer_o01_ConfirmExchangingJewelsForCoins() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_o01_ConfirmExchangingJewelsForCoins* _instance;
};
