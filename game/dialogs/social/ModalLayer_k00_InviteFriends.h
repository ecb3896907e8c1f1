/*
 * Declares a chain of three dialogs: a list of contacts, a confirmation and a closing notice. The
 * list hands a contact's parameters and the tapped button to the confirmation, which keeps both
 * until the server has answered and then passes the parameters on to the notice. Each dialog has
 * its own static instance, reached through getInstance().
 */
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/core/Ref.h"
#include "game/dialogs/ModalLayer_Base.h"

namespace engine::ui {
class ListView;
}

// The contacts who do not play yet and have not been invited, each with the reward an
// invitation earns at once.
class ModalLayer_k00_InviteFriends : public ModalLayer_Base {
  public:
    // Serves both as the node's name and as the name of the layout to load, so it must match the
    // layout.
    static constexpr const char* kName = "ModalLayer_k00_InviteFriends";
    static constexpr const char* kRowLayout =
        "ListViewItem/ListViewItem_ModalLayer_k00_InviteFriends.csb";

    struct InviteFriendsParams {
        // Also used as an index into the reward slots of the closing notice, so the codes have to
        // agree with MailParams.
        int presentType = 0;  // 0 coins, 1 jewels, 2 life points
        int presentCount = 0;
        std::string displayName;
        std::string gameUserId;
        // The id sent with the invitation and used to mark the contact as invited locally.
        std::string parloUserId;
    };

    static ModalLayer_k00_InviteFriends* create();
    static ModalLayer_k00_InviteFriends* getInstance();
    ~ModalLayer_k00_InviteFriends() override;
    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    // Does nothing when the layout has no list view.
    void setListView();
    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    // params is the copy bound to the tapped row's button.
    void touchEvent_inviteButton(engine::Ref* sender, engine::ui::TouchEventType type,
                                 const InviteFriendsParams& params);
    void openModalLayer_k00_2_InviteFriends(engine::Ref* sender, const InviteFriendsParams& params);
    engine::ui::ListView* getListView() const;

  private:
    static ModalLayer_k00_InviteFriends* _instance;
};

// Whether to send the invitation; OK sends it.
class ModalLayer_k00_2_InviteFriends : public ModalLayer_Base {
  public:
    using InviteFriendsParams = ModalLayer_k00_InviteFriends::InviteFriendsParams;
    static constexpr const char* kName = "ModalLayer_k00_2_InviteFriends";

    static ModalLayer_k00_2_InviteFriends* create();
    static ModalLayer_k00_2_InviteFriends* getInstance();
    ~ModalLayer_k00_2_InviteFriends() override;
    void createUI() override;
    using ModalLayer_Base::open;
    // The overload to call: it sets the contact and the button, which the inherited two-argument
    // open knows nothing of.
    void open(engine::Node* parent, int zOrder, engine::ui::Widget* inviteButton,
              const InviteFriendsParams& params);

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void sendInvitation();
    // Takes the arrival of the reply as its signal and reads nothing from it.
    void onInvitationCompleted(rapidjson::Document& reply);

  private:
    // Set by open and needed until the reply has been handled, well after the dialog has closed.
    InviteFriendsParams params;
    // Counted reference, because the list may drop the row while the request is under way. It may
    // be null, which merely leaves no row to remove.
    engine::RefPtr<engine::ui::Widget> inviteButton;
    static ModalLayer_k00_2_InviteFriends* _instance;
};

// Says the invitation was sent; opening it credits the reward.
class ModalLayer_k00_3_InviteFriends : public ModalLayer_Base {
  public:
    using InviteFriendsParams = ModalLayer_k00_InviteFriends::InviteFriendsParams;
    static constexpr const char* kName = "ModalLayer_k00_3_InviteFriends";

    static ModalLayer_k00_3_InviteFriends* create();
    static ModalLayer_k00_3_InviteFriends* getInstance();
    ~ModalLayer_k00_3_InviteFriends() override;
    void createUI() override;
    using ModalLayer_Base::open;
    // Credits the reward as a side effect, so call it once per invitation sent.
    void open(engine::Node* parent, int zOrder, const InviteFriendsParams& params);
    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_k00_3_InviteFriends* _instance;
};
