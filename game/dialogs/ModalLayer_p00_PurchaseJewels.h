#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// The jewel shop. It sells nothing: its one offer is the free-jewels wall, shown over the game
// through the platform bridge; it credits nothing itself.
class ModalLayer_p00_PurchaseJewels : public ModalLayer_Base {
  public:
    static ModalLayer_p00_PurchaseJewels* create();
    static ModalLayer_p00_PurchaseJewels* getInstance();
    ~ModalLayer_p00_PurchaseJewels() override;
    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_getJewelsForFreeButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_p00_PurchaseJewels* _instance;
};
