/*
 * Declares three modal dialogs for asking a friend for a life point: the list of friends, the
 * question about one of them, and the notice afterwards. The friend's name and two ids are passed
 * as arguments from the list's row handler to openModalLayer_l02_2_RequestLifePoint, and the
 * question dialog has fields for the same values and for the pressed button. The notice is given
 * just the name. Each class has its own static instance pointer beside its create and getInstance.
 */
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/core/Ref.h"
#include "game/dialogs/ModalLayer_Base.h"

namespace engine::ui {
// Naming the class is enough for the pointer returned below; a source file that calls into the
// list needs its full header.
class ListView;
}

// The friends who play and may be asked for a life point today (each one once a local day),
// one request button each.
class ModalLayer_l02_RequestLifePoint : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_l02_RequestLifePoint";
    static constexpr const char* kRowLayout =
        "ListViewItem/ListViewItem_ModalLayer_l02_RequestLifePoint.csb";

    static ModalLayer_l02_RequestLifePoint* create();
    static ModalLayer_l02_RequestLifePoint* getInstance();
    ~ModalLayer_l02_RequestLifePoint() override;
    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;

    void setListView();
    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_exchangeButton(engine::Ref* sender, engine::ui::TouchEventType type,
                                   const std::string& displayName, const std::string& gameUserId,
                                   const std::string& parloUserId);
    // The button arrives as the plain Ref that a touch handler gets, while the question dialog's
    // open takes a Widget, so passing it on needs a downcast.
    void openModalLayer_l02_2_RequestLifePoint(const std::string& displayName,
                                               const std::string& gameUserId,
                                               const std::string& parloUserId,
                                               engine::Ref* requestButton);
    engine::ui::ListView* getListView() const;

  private:
    static ModalLayer_l02_RequestLifePoint* _instance;
};

// Whether to ask this friend; OK sends the request.
class ModalLayer_l02_2_RequestLifePoint : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_l02_2_RequestLifePoint";

    static ModalLayer_l02_2_RequestLifePoint* create();
    static ModalLayer_l02_2_RequestLifePoint* getInstance();
    ~ModalLayer_l02_2_RequestLifePoint() override;
    void createUI() override;
    using ModalLayer_Base::open;
    // Declaring this overload would hide the base's open, which is why the using line stands above
    // it.
    void open(engine::Node* parent, int zOrder, const std::string& displayName,
              const std::string& gameUserId, const std::string& parloUserId,
              engine::ui::Widget* requestButton);

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_cancelButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void sendLiftRequest();
    // A rapidjson Document cannot be copied, so the reply is passed by reference.
    void onRequestCompleted(rapidjson::Document& reply);

  private:
    std::string displayName;
    std::string gameUserId;
    std::string parloUserId;
    // A counted reference keeps the button alive until the reply, even if the list drops its row
    // meanwhile.
    engine::RefPtr<engine::ui::Widget> requestButton;
    static ModalLayer_l02_2_RequestLifePoint* _instance;
};

// Says the request was sent.
class ModalLayer_l02_3_RequestLifePoint : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_l02_3_RequestLifePoint";

    static ModalLayer_l02_3_RequestLifePoint* create();
    static ModalLayer_l02_3_RequestLifePoint* getInstance();
    ~ModalLayer_l02_3_RequestLifePoint() override;
    void createUI() override;
    using ModalLayer_Base::open;
    void open(engine::Node* parent, int zOrder, const std::string& displayName);
    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    std::string displayName;
    static ModalLayer_l02_3_RequestLifePoint* _instance;
};
