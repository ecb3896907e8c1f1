#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// Offered at the first time up of a play: pay jewels for extra time, or let the play end. The
// jewel count has a plus button (jewel shop) and a mailbox button next to it, and refreshes
// once every dialog opened over it has closed.
class ModalLayer_i02_ConfirmContinue : public ModalLayer_Base {
  public:
    static ModalLayer_i02_ConfirmContinue* create();
    static ModalLayer_i02_ConfirmContinue* getInstance();
    ~ModalLayer_i02_ConfirmContinue() override;
    void createUI() override;

    void touchEvent_extendButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_jewelsPlusButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_mailBoxButton(engine::Ref* sender, engine::ui::TouchEventType type);

    void openModalLayer_p00_PurchaseJewels();
    void openModalLayer_p01_ConfirmPurchasingJewels();
    // The mailbox over the play; what it credits shows once it has closed.
    void openModalLayer_m00_MailBox();

    // The follow-up refresh, once per frame while scheduled.
    void update(float dt) override;
    bool isRefreshPending() const { return refreshPending_; }

  private:
    void startRefresh();
    void showJewels();

    bool refreshPending_ = false;
    static ModalLayer_i02_ConfirmContinue* _instance;
};
