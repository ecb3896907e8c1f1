/*
 * Lets the player ask a friend for a life point, again in three dialogs. The first lists the
 * friends the local database offers for today, the second asks for confirmation and posts the
 * request, and the third reports it as sent. The reply handler of the second stores the time of
 * the request, removes the friend's row and opens the third. That stored time and the midnight
 * bound used to fill the list are both in seconds of the same clock, so they can be compared.
 */
#include "game/dialogs/social/ModalLayer_l02_RequestLifePoint.h"

#include <vector>

#include "engine/core/Clock.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/dialogs/social/FriendRow.h"
#include "game/dialogs/social/SocialRequest.h"
#include "game/dialogs/social/SocialSheet.h"
#include "game/menu/LocalMidnight.h"
#include "game/net/LocalDatabase.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_l02_RequestLifePoint* ModalLayer_l02_RequestLifePoint::_instance = nullptr;
ModalLayer_l02_2_RequestLifePoint* ModalLayer_l02_2_RequestLifePoint::_instance = nullptr;
ModalLayer_l02_3_RequestLifePoint* ModalLayer_l02_3_RequestLifePoint::_instance = nullptr;

ModalLayer_l02_RequestLifePoint* ModalLayer_l02_RequestLifePoint::create() {
    return createAutoreleased<ModalLayer_l02_RequestLifePoint>();
}
ModalLayer_l02_RequestLifePoint* ModalLayer_l02_RequestLifePoint::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_l02_RequestLifePoint::~ModalLayer_l02_RequestLifePoint() {
    forget(_instance, this);
}

void ModalLayer_l02_RequestLifePoint::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
}

// The cast also yields null for a missing node, which setListView takes as nothing to fill.
ui::ListView* ModalLayer_l02_RequestLifePoint::getListView() const {
    return dynamic_cast<ui::ListView*>(findUI("PageContainer/Window/ListView"));
}

void ModalLayer_l02_RequestLifePoint::open(Node* parent, int zOrder) {
    if (isVisible() || !parent) return;
    SocialSheet::ensureLoaded();
    // Filled before the dialog is shown, and on each opening, so a new day or a request just sent
    // is taken into account.
    setListView();
    ModalLayer_Base::open(parent, zOrder);
}

void ModalLayer_l02_RequestLifePoint::setListView() {
    ui::ListView* list = getListView();
    if (!list) return;
    list->removeAllItems();
    // Start of the current local day. At 15:00 on a day without a clock change it lies 54000
    // seconds back, and a request sent today is stored with a time at or after it. The bound is
    // taken once per fill, so a list left open past midnight keeps the old one until it is opened
    // again.
    const int midnight = static_cast<int>(LocalMidnight::startOf(Clock::instance().nowSeconds()));
    std::vector<ui::Widget*> rows;
    for (const LocalDatabase::RequestCandidate& f :
         LocalDatabase::friendsToRequest(SocialRequest::userId(), midnight)) {
        Node* content = nullptr;
        ui::Widget* row = FriendRow::make(kRowLayout, f.imageUrl, content);
        // A friend whose row layout fails to load is left out and the loop goes on.
        if (!row) continue;
        PlayText::set(findNodeByPath(content, "UserName"), f.displayName);
        if (auto* button = findNodeByPath<ui::Button>(content, "RequestButton")) {
            button->setPressedActionEnabled(true);
            // The three texts are copied into the listener because f belongs to a temporary result
            // that is gone once the loop ends.
            button->addTouchEventListener(
                [this, name = f.displayName, game = f.gameUserId, parlo = f.parloUserId](
                    Ref* sender, ui::TouchEventType type) {
                    touchEvent_exchangeButton(sender, type, name, game, parlo);
                });
        }
        rows.push_back(row);
    }
    // Rows are handed over together, in the order the database gave them; with no friends to ask
    // the list stays empty.
    list->pushBackCustomItems(rows);
    list->jumpToTop();
}

void ModalLayer_l02_RequestLifePoint::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}

void ModalLayer_l02_RequestLifePoint::touchEvent_exchangeButton(Ref* sender,
                                                                ui::TouchEventType type,
                                                                const std::string& displayName,
                                                                const std::string& gameUserId,
                                                                const std::string& parloUserId) {
    // Ignores the other phases of the touch, so one tap asks once.
    if (!isTouchEnded(type)) return;
    openModalLayer_l02_2_RequestLifePoint(displayName, gameUserId, parloUserId, sender);
}

// The name and the two ids are all plain strings, so swapping them compiles without complaint;
// keep the order name, game id, parlo id through the whole chain.
void ModalLayer_l02_RequestLifePoint::openModalLayer_l02_2_RequestLifePoint(
    const std::string& displayName, const std::string& gameUserId, const std::string& parloUserId,
    Ref* requestButton) {
    if (Node* parent = getParent())
        ModalLayer_l02_2_RequestLifePoint::getInstance()->open(
            parent, zOrderCounts(), displayName, gameUserId, parloUserId,
            dynamic_cast<ui::Widget*>(requestButton));
}

ModalLayer_l02_2_RequestLifePoint* ModalLayer_l02_2_RequestLifePoint::create() {
    return createAutoreleased<ModalLayer_l02_2_RequestLifePoint>();
}
ModalLayer_l02_2_RequestLifePoint* ModalLayer_l02_2_RequestLifePoint::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_l02_2_RequestLifePoint::~ModalLayer_l02_2_RequestLifePoint() {
    forget(_instance, this);
}

void ModalLayer_l02_2_RequestLifePoint::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
}

// Takes over the friend and the button for the later steps: the game id for the request, the parlo
// id for the local record, the name for both dialogs and the button for finding the row.
void ModalLayer_l02_2_RequestLifePoint::open(Node* parent, int zOrder, const std::string& name,
                                             const std::string& friendGameUserId,
                                             const std::string& friendParloUserId,
                                             ui::Widget* button) {
    // While the dialog shows, a second call must not replace the friend the player is about to
    // confirm.
    if (isVisible() || !parent) return;
    ModalLayer_Base::open(parent, zOrder);
    displayName = name;
    gameUserId = friendGameUserId;
    parloUserId = friendParloUserId;
    requestButton = button;
    // Appends the Japanese ending to the name, so "Aki" shows as "Akiさんに".
    PlayText::set(findUI("PageContainer/Window/UserName"), displayName + "さんに");
}

void ModalLayer_l02_2_RequestLifePoint::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // The order matters to the player alone: the dialog goes away at once and does not wait for
    // the server.
    close();
    sendLiftRequest();
}

void ModalLayer_l02_2_RequestLifePoint::touchEvent_cancelButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}

// Sends the request with the game id; nothing is stored until the reply, so a request without an
// answer leaves the friend in the list.
void ModalLayer_l02_2_RequestLifePoint::sendLiftRequest() {
    // Keeps the dialog and its fields alive for the callback, which may run after the dialog has
    // closed.
    RefPtr<ModalLayer_l02_2_RequestLifePoint> self(this);
    SocialRequest::post(
        Urls::REQUEST,
        RequestBodies::request(SocialRequest::iconImageUrl(), SocialRequest::userId(), gameUserId),
        [self](rapidjson::Document& reply) { self->onRequestCompleted(reply); });
}

// Runs on the reply, whose content is not looked at. It depends on the fields still being those of
// the friend asked.
void ModalLayer_l02_2_RequestLifePoint::onRequestCompleted(rapidjson::Document&) {
    // The local record is found by the parlo id, not by the game id the server was given. The time
    // is that of the reply, not of the tap, so a request sent just before midnight and answered
    // after it counts for the new day.
    LocalDatabase::setRequestDatetime(static_cast<int>(Clock::instance().nowSeconds()),
                                      parloUserId);
    // Takes the friend out of the list still on screen, so the same row cannot be used twice.
    FriendRow::removeRowOf(requestButton.get());
    requestButton = nullptr;
    // If this dialog no longer has a parent, the request stays recorded but no notice appears.
    if (Node* parent = getParent())
        ModalLayer_l02_3_RequestLifePoint::getInstance()->open(parent, zOrderCounts(), displayName);
}

ModalLayer_l02_3_RequestLifePoint* ModalLayer_l02_3_RequestLifePoint::create() {
    return createAutoreleased<ModalLayer_l02_3_RequestLifePoint>();
}
ModalLayer_l02_3_RequestLifePoint* ModalLayer_l02_3_RequestLifePoint::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_l02_3_RequestLifePoint::~ModalLayer_l02_3_RequestLifePoint() {
    forget(_instance, this);
}

void ModalLayer_l02_3_RequestLifePoint::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
}

// Purely a notice: unlike the confirmation it changes no stored data, so it needs the name and
// neither of the ids.
void ModalLayer_l02_3_RequestLifePoint::open(Node* parent, int zOrder, const std::string& name) {
    if (isVisible() || !parent) return;
    ModalLayer_Base::open(parent, zOrder);
    // Copied, since name refers to a field of the confirmation dialog, which a later opening
    // overwrites.
    displayName = name;
    PlayText::set(findUI("PageContainer/Window/UserName"), displayName + "さんに");
}

void ModalLayer_l02_3_RequestLifePoint::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
