#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// The Parlo channel's notice after the question's OK; its OK returns to the share dialog.
class ModalLayer_i08_3_MakeKnownToFriends : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_i08_3_MakeKnownToFriends";

    static ModalLayer_i08_3_MakeKnownToFriends* create();
    static ModalLayer_i08_3_MakeKnownToFriends* getInstance();
    ~ModalLayer_i08_3_MakeKnownToFriends() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_i08_3_MakeKnownToFriends* _instance;
};
