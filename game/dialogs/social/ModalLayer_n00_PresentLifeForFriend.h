#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/core/Ref.h"
#include "game/dialogs/ModalLayer_Base.h"

// Asks whether to give a friend one life point. Opened from a friend's row of the ranking (an
// ordinary present, at most one a local day per friend) or from the mailbox, answering the
// friend's life request (which gives the player a life point too).
class ModalLayer_n00_PresentLifeForFriend : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_n00_PresentLifeForFriend";
    static constexpr int OrdinaryPresent = 0;
    static constexpr int RequestAnswer = 1;

    static ModalLayer_n00_PresentLifeForFriend* create();
    static ModalLayer_n00_PresentLifeForFriend* getInstance();
    ~ModalLayer_n00_PresentLifeForFriend() override;
    void createUI() override;

    using ModalLayer_Base::open;
    // The ordinary form, from the ranking row's present button.
    void open(engine::Node* parent, int zOrder, engine::ui::Widget* presentButton,
              const std::string& gameUserId, const std::string& parloUserId,
              const std::string& displayName);
    // The answer to a life request, from the request's mailbox row.
    void open(engine::Node* parent, int zOrder, engine::ui::Widget* mailRow,
              const std::string& gameUserId, const std::string& displayName, int requestId);

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);

    void sendLiftPresent();
    void onPresentCompleted(rapidjson::Document& reply);
    void openModalLayer_n00_2_PresentLifeForFriend();

    int getPresentMode() const { return presentMode; }

  private:
    void showQuestion(engine::Node* parent, int zOrder);

    std::string gameUserId;
    std::string parloUserId;
    std::string displayName;
    int requestId = 0;
    int presentMode = OrdinaryPresent;
    // Held while the present is under way; the widgets belong to the ranking and mailbox lists.
    engine::RefPtr<engine::ui::Widget> presentButton;
    engine::RefPtr<engine::ui::Widget> mailRow;
    static ModalLayer_n00_PresentLifeForFriend* _instance;
};

// Says the life point was sent.
class ModalLayer_n00_2_PresentLifeForFriend : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_n00_2_PresentLifeForFriend";

    static ModalLayer_n00_2_PresentLifeForFriend* create();
    static ModalLayer_n00_2_PresentLifeForFriend* getInstance();
    ~ModalLayer_n00_2_PresentLifeForFriend() override;
    void createUI() override;
    using ModalLayer_Base::open;
    void open(engine::Node* parent, int zOrder, const std::string& displayName);
    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_n00_2_PresentLifeForFriend* _instance;
};
