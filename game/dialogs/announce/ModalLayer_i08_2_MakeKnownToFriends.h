#pragma once

#include "game/dialogs/ModalLayer_Base.h"

// The Parlo channel's question: tell the Parlo friends? OK leads to the notice; neither button
// sends anything, and the share dialog stays open beneath.
class ModalLayer_i08_2_MakeKnownToFriends : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_i08_2_MakeKnownToFriends";

    static ModalLayer_i08_2_MakeKnownToFriends* create();
    static ModalLayer_i08_2_MakeKnownToFriends* getInstance();
    ~ModalLayer_i08_2_MakeKnownToFriends() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    void openModalLayer_i08_3_MakeKnownToFriends();

    static ModalLayer_i08_2_MakeKnownToFriends* _instance;
};
