#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// Says jewels are short and offers the shop: OK leads there, Cancel closes.
class ModalLayer_p01_ConfirmPurchasingJewels : public ModalLayer_Base {
  public:
    static ModalLayer_p01_ConfirmPurchasingJewels* create();
    static ModalLayer_p01_ConfirmPurchasingJewels* getInstance();
    ~ModalLayer_p01_ConfirmPurchasingJewels() override;
    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_p01_ConfirmPurchasingJewels* _instance;
};
