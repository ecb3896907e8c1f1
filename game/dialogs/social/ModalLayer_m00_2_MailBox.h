#pragma once

#include <vector>

#include "game/dialogs/ModalLayer_Base.h"
#include "game/dialogs/social/MailParams.h"

namespace engine::ui {
class ListView;
}

// What was just received from the mailbox: one row per kind (jewels, coins, life points) with
// its total. Opening it credits the player, sends ordinary presents back to their senders and
// reports received life points to the server.
class ModalLayer_m00_2_MailBox : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_m00_2_MailBox";
    static constexpr const char* kRowLayout =
        "ListViewItem/ListViewItem_ModalLayer_m00_2_MailBox.csb";
    // The list's place for one, two and three rows: fewer rows sit lower, so that they stay in
    // the middle of the window, and only three scroll.
    static constexpr float kListYOneRow = -225;
    static constexpr float kListYTwoRows = -190;
    static constexpr float kListYThreeRows = -155;

    static ModalLayer_m00_2_MailBox* create();
    static ModalLayer_m00_2_MailBox* getInstance();
    ~ModalLayer_m00_2_MailBox() override;
    void createUI() override;
    using ModalLayer_Base::open;
    void open(engine::Node* parent, int zOrder, std::vector<MailParams> list);

    void setListView(const std::vector<MailParams>& list);
    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);

    engine::ui::ListView* getListView() const;

  private:
    static ModalLayer_m00_2_MailBox* _instance;
};
