/*
 * Asks whether to give a friend a life point, sends it, and confirms it in a second dialog. Two
 * open overloads fill the same fields, and presentMode records which one was used. OK sends the
 * present and closes at once, so the reply arrives with the dialog already closed and works from
 * those fields: an ordinary present is dated in the local table and its button hidden, while an
 * answered request loses its mailbox row and earns the player a point. Both ways end in the
 * confirmation dialog.
 */
#include "game/dialogs/social/ModalLayer_n00_PresentLifeForFriend.h"

#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Widget.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/social/SocialRequest.h"
#include "game/dialogs/social/SocialSheet.h"
#include "game/menu/GameMenuLifePointsChecker.h"
#include "game/net/LocalDatabase.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_n00_PresentLifeForFriend* ModalLayer_n00_PresentLifeForFriend::_instance = nullptr;
ModalLayer_n00_2_PresentLifeForFriend* ModalLayer_n00_2_PresentLifeForFriend::_instance = nullptr;

namespace {

// The format must contain exactly one %s, for the name. The result is limited to 255 bytes plus
// the terminator; a longer text is cut, not overrun.
std::string withName(const char* format, const std::string& name) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, name.c_str());
    return buffer;
}

}  // namespace

ModalLayer_n00_PresentLifeForFriend* ModalLayer_n00_PresentLifeForFriend::create() {
    return createAutoreleased<ModalLayer_n00_PresentLifeForFriend>();
}
ModalLayer_n00_PresentLifeForFriend* ModalLayer_n00_PresentLifeForFriend::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_n00_PresentLifeForFriend::~ModalLayer_n00_PresentLifeForFriend() {
    forget(_instance, this);
}

void ModalLayer_n00_PresentLifeForFriend::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
}

// The two six-argument overloads differ in their last parameters: a string for the name here, an
// int for the request id in the other. Each resets the fields that belong to the other mode, as
// the shared instance still holds those of its last use.
void ModalLayer_n00_PresentLifeForFriend::open(Node* parent, int zOrder, ui::Widget* button,
                                               const std::string& friendGameUserId,
                                               const std::string& friendParloUserId,
                                               const std::string& name) {
    // Leaves the question on screen untouched; otherwise its friend would be swapped while the
    // player is deciding.
    if (isVisible()) return;
    presentMode = OrdinaryPresent;
    presentButton = button;
    mailRow = nullptr;
    gameUserId = friendGameUserId;
    parloUserId = friendParloUserId;
    displayName = name;
    requestId = 0;
    showQuestion(parent, zOrder);
}

void ModalLayer_n00_PresentLifeForFriend::open(Node* parent, int zOrder, ui::Widget* row,
                                               const std::string& friendGameUserId,
                                               const std::string& name, int answeredRequestId) {
    if (isVisible()) return;
    presentMode = RequestAnswer;
    presentButton = nullptr;
    mailRow = row;
    gameUserId = friendGameUserId;
    // This id serves just to date an ordinary present in the local table, which answering a
    // request does not do.
    parloUserId.clear();
    displayName = name;
    requestId = answeredRequestId;
    showQuestion(parent, zOrder);
}

// Shared end of both overloads. It reads displayName, so the fields have to be set before it is
// called.
void ModalLayer_n00_PresentLifeForFriend::showQuestion(Node* parent, int zOrder) {
    PlayText::set(findUI("PageContainer/Window/Question1"),
                  withName("%sさんに\nライフをプレゼント\nしますか？", displayName));
    ModalLayer_Base::open(parent, zOrder);
}

void ModalLayer_n00_PresentLifeForFriend::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Sending comes before closing, and the confirmation waits for the reply, not for this press.
    sendLiftPresent();
    close();
}

void ModalLayer_n00_PresentLifeForFriend::touchEvent_cancelButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}

void ModalLayer_n00_PresentLifeForFriend::sendLiftPresent() {
    // An ordinary present carries -1 in place of a request id. The body is built now, from the
    // fields as they stand at the press.
    const std::string body =
        RequestBodies::present(SocialRequest::iconImageUrl(), SocialRequest::userId(), gameUserId,
                               presentMode == RequestAnswer ? requestId : -1);
    // Keeps the dialog, and with it the fields the reply needs, alive until the reply has been
    // handled.
    RefPtr<ModalLayer_n00_PresentLifeForFriend> self(this);
    SocialRequest::post(Urls::PRESENT, body,
                        [self](rapidjson::Document& reply) { self->onPresentCompleted(reply); });
}

void ModalLayer_n00_PresentLifeForFriend::onPresentCompleted(rapidjson::Document&) {
    if (presentMode == OrdinaryPresent) {
        // Dates the present by the friend's parloUserId, in whole seconds; this is the record for
        // the limit of one present a day.
        LocalDatabase::setPresentDatetime(static_cast<int>(Clock::instance().nowSeconds()),
                                          parloUserId);
        // The button is hidden and not removed, so the ranking row keeps its shape. Clearing the
        // reference afterwards lets the widget go with its list.
        if (presentButton) presentButton->setVisible(false);
        presentButton = nullptr;
    } else {
        // The mailbox may have rebuilt its list while the present was under way, in which case the
        // row has no parent any more and there is nothing to detach.
        if (mailRow && mailRow->getParent()) mailRow->removeFromParent();
        mailRow = nullptr;
        SettingsStore& store = SettingsStore::getInstance();
        const int before = store.getIntegerForKey(UserDataKeys::LIFE_POINTS);
        // The last argument is the life point the player gets for answering; coins and jewels stay
        // unchanged. The count is read on either side of this call, so going from 4 to 5 reports 1
        // gained and 5 in total, while an unchanged count reports nothing.
        updateUserDataAndPanelsInMenuScene(0, 0, 0, 0, 1);
        const int after = store.getIntegerForKey(UserDataKeys::LIFE_POINTS);
        // What the count really changed by, as the receipt reports it: nothing at the cap.
        if (after > before)
            GameMenuLifePointsChecker::sendLifeChangeRequest(SocialRequest::userId(),
                                                             after - before, after, "mailbox");
    }
    openModalLayer_n00_2_PresentLifeForFriend();
}

void ModalLayer_n00_PresentLifeForFriend::openModalLayer_n00_2_PresentLifeForFriend() {
    // With no parent there is nowhere to show the confirmation, so it is left out; the present
    // itself has already been handled by then.
    if (Node* parent = getParent())
        ModalLayer_n00_2_PresentLifeForFriend::getInstance()->open(parent, zOrderCounts(),
                                                                   displayName);
}

ModalLayer_n00_2_PresentLifeForFriend* ModalLayer_n00_2_PresentLifeForFriend::create() {
    return createAutoreleased<ModalLayer_n00_2_PresentLifeForFriend>();
}
ModalLayer_n00_2_PresentLifeForFriend* ModalLayer_n00_2_PresentLifeForFriend::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_n00_2_PresentLifeForFriend::~ModalLayer_n00_2_PresentLifeForFriend() {
    forget(_instance, this);
}

void ModalLayer_n00_2_PresentLifeForFriend::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
}

// Takes the name as an argument and writes it straight into the message, so this dialog keeps no
// state of its own between openings.
void ModalLayer_n00_2_PresentLifeForFriend::open(Node* parent, int zOrder,
                                                 const std::string& displayName) {
    if (isVisible()) return;
    PlayText::set(findUI("PageContainer/Window/Message1"),
                  withName("%sさんに\nライフをプレゼント\nしました！", displayName));
    ModalLayer_Base::open(parent, zOrder);
}

void ModalLayer_n00_2_PresentLifeForFriend::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
