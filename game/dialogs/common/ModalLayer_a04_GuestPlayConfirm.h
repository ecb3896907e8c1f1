#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// Asks a new player who chose guest play to confirm it. OK registers the installation as a
// guest through the title scene it hangs on; Cancel leaves the title as it was.
class ModalLayer_a04_GuestPlayConfirm : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_a04_GuestPlayConfirm";

    static ModalLayer_a04_GuestPlayConfirm* create();
    static ModalLayer_a04_GuestPlayConfirm* getInstance();
    ~ModalLayer_a04_GuestPlayConfirm() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_CancelButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_a04_GuestPlayConfirm* _instance;
};
