#pragma once

#include <rapidjson/document.h>

#include <deque>
#include <string>

#include "game/dialogs/ModalLayer_Base.h"
#include "game/dialogs/social/MailParams.h"

namespace engine::ui {
class ListView;
}

// The player's inbox: presents and life requests from friends and the operators' notices.
// Each opening asks the server for its pending mails, stores them in the local "mails" table
// and lists the table's unreceived mails, newest first. A present or notice is received one by
// one or all at once (the receipt dialog credits it); a request is answered with a present.
class ModalLayer_m00_MailBox : public ModalLayer_Base {
  public:
    using MailParams = ::MailParams;
    static constexpr const char* kName = "ModalLayer_m00_MailBox";
    static constexpr const char* kRowLayout =
        "ListViewItem/ListViewItem_ModalLayer_m00_MailBox.csb";
    static constexpr const char* kRequestRowLayout =
        "ListViewItem/ListViewItem_2_ModalLayer_m00_MailBox.csb";
    // The names the rows are given, so that a row can be found by its kind.
    static constexpr const char* kMailRowName = "MailRow";
    static constexpr const char* kRequestRowName = "RequestRow";

    static ModalLayer_m00_MailBox* create();
    static ModalLayer_m00_MailBox* getInstance();
    ~ModalLayer_m00_MailBox() override;
    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    void requestMailList();
    void onListRequestCompleted(rapidjson::Document& reply);
    void generateMailParamsList(const rapidjson::Value& reply);
    void setListView();

    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_openAllButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_openSingleButton(engine::Ref* sender, engine::ui::TouchEventType type,
                                     MailParams* params);

    const std::deque<MailParams>& getMailParamsList() const { return mailParamsList; }
    engine::ui::ListView* getListView() const;
    // Whether any listed mail could be received with the receive-all button.
    bool hasMailToReceive() const;

  private:
    void receivePresentSingle(MailParams& params, engine::ui::Widget* row);
    void onBoxSingleRequestCompleted(int rowId, engine::ui::Widget* row);
    void presentLifeFromRequest(MailParams& params, engine::ui::Widget* row);
    void receivePresentMulit();
    void onBoxMulitRequestCompleted();
    MailParams* findMail(int rowId);
    engine::ui::Widget* makeRow(MailParams& params);

    // A deque, so that the rows' handlers keep pointing at their mail while the list grows.
    std::deque<MailParams> mailParamsList;
    static ModalLayer_m00_MailBox* _instance;
};
