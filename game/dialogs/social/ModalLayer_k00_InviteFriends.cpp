/*
 * Runs the invitation of a contact through three dialogs. The first fills a list from the local
 * database; a row's button opens the second with that contact's data, and its OK posts the
 * invitation. When the reply arrives, the second dialog marks the contact as invited, takes the
 * row out of the list and opens the third, which credits the reward. The dialogs are opened on the
 * same parent, and the contact travels between them as a copied InviteFriendsParams.
 */
#include "game/dialogs/social/ModalLayer_k00_InviteFriends.h"

#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "game/app/GameConfig.h"
#include "game/dialogs/social/FriendRow.h"
#include "game/dialogs/social/MailParams.h"
#include "game/dialogs/social/SocialRequest.h"
#include "game/dialogs/social/SocialSheet.h"
#include "game/net/LocalDatabase.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_k00_InviteFriends* ModalLayer_k00_InviteFriends::_instance = nullptr;
ModalLayer_k00_2_InviteFriends* ModalLayer_k00_2_InviteFriends::_instance = nullptr;
ModalLayer_k00_3_InviteFriends* ModalLayer_k00_3_InviteFriends::_instance = nullptr;

ModalLayer_k00_InviteFriends* ModalLayer_k00_InviteFriends::create() {
    return createAutoreleased<ModalLayer_k00_InviteFriends>();
}
ModalLayer_k00_InviteFriends* ModalLayer_k00_InviteFriends::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_k00_InviteFriends::~ModalLayer_k00_InviteFriends() {
    forget(_instance, this);
}

void ModalLayer_k00_InviteFriends::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
}

// Null when the layout did not load or the node is of another type, so callers have to check.
ui::ListView* ModalLayer_k00_InviteFriends::getListView() const {
    return dynamic_cast<ui::ListView*>(findUI("PageContainer/Window/ListView"));
}

void ModalLayer_k00_InviteFriends::open(Node* parent, int zOrder) {
    // A second open while the dialog shows is ignored, which also keeps the list from being
    // rebuilt under the player's finger.
    if (isVisible() || !parent) return;
    // Asked for again although createUI did so, since setListView loads row layouts and icon
    // frames right after.
    SocialSheet::ensureLoaded();
    setListView();
    ModalLayer_Base::open(parent, zOrder);
    // Follows the base open, which is handed the new order; read earlier, getLocalZOrder would not
    // yet reflect this opening.
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

// Rebuilds the list from the database on each opening, so contacts marked as invited since the
// last one are not offered again.
void ModalLayer_k00_InviteFriends::setListView() {
    ui::ListView* list = getListView();
    if (!list) return;
    // Without this a second opening would append the contacts to the old rows.
    list->removeAllItems();
    std::vector<ui::Widget*> rows;
    for (const LocalDatabase::InviteCandidate& c :
         LocalDatabase::contactsToInvite(SocialRequest::userId())) {
        // The reward comes from the game's configuration and is the same for each contact; it is
        // fixed here, so the amount the row shows is the amount credited later.
        const InviteFriendsParams params{GameConfig::Default::invitationPresentType,
                                         GameConfig::Default::invitationPresentCount, c.displayName,
                                         c.gameUserId, c.parloUserId};
        Node* content = nullptr;
        ui::Widget* row = FriendRow::make(kRowLayout, c.imageUrl, content);
        // A row that cannot be built costs that one contact its place, not the whole list.
        if (!row) continue;
        PlayText::set(findNodeByPath(content, "UserName"), params.displayName);
        PlayText::set(findNodeByPath(content, "AmountOfPresent"),
                      PlayText::prefixed("+", PlayText::withCommas(params.presentCount)));
        if (auto* icon = findNodeByPath<ui::ImageView>(content, "PresentIcon")) {
            // For life points or an unknown type the icon stays as the row layout has it.
            if (params.presentType == MailParams::Coins)
                icon->loadTexture("GameMenuScene_coinIcon.png", ui::TextureResType::Plist);
            else if (params.presentType == MailParams::Jewels)
                icon->loadTexture("GameMenuScene_jewelIcon.png", ui::TextureResType::Plist);
        }
        if (auto* button = findNodeByPath<ui::Button>(content, "InviteButton")) {
            button->setPressedActionEnabled(true);
            // The listener runs long after this loop, so it captures params by value; a reference
            // would point to a local that is gone.
            button->addTouchEventListener([this, params](Ref* sender, ui::TouchEventType type) {
                touchEvent_inviteButton(sender, type, params);
            });
        }
        rows.push_back(row);
    }
    list->pushBackCustomItems(rows);
    list->jumpToTop();
}

void ModalLayer_k00_InviteFriends::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}

void ModalLayer_k00_InviteFriends::touchEvent_inviteButton(Ref* sender, ui::TouchEventType type,
                                                           const InviteFriendsParams& params) {
    // The listener hears other phases of a touch too; acting on the end alone gives one dialog per
    // tap.
    if (!isTouchEnded(type)) return;
    openModalLayer_k00_2_InviteFriends(sender, params);
}

void ModalLayer_k00_InviteFriends::openModalLayer_k00_2_InviteFriends(
    Ref* sender, const InviteFriendsParams& params) {
    // The confirmation becomes a sibling of this dialog, not its child, so without a parent there
    // is nowhere to open it.
    if (Node* parent = getParent())
        ModalLayer_k00_2_InviteFriends::getInstance()->open(
            parent, zOrderCounts(), dynamic_cast<ui::Widget*>(sender), params);
}

ModalLayer_k00_2_InviteFriends* ModalLayer_k00_2_InviteFriends::create() {
    return createAutoreleased<ModalLayer_k00_2_InviteFriends>();
}
ModalLayer_k00_2_InviteFriends* ModalLayer_k00_2_InviteFriends::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_k00_2_InviteFriends::~ModalLayer_k00_2_InviteFriends() {
    forget(_instance, this);
}

void ModalLayer_k00_2_InviteFriends::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
}

void ModalLayer_k00_2_InviteFriends::open(Node* parent, int zOrder, ui::Widget* button,
                                          const InviteFriendsParams& invitation) {
    // Returning before the assignments below keeps the contact on screen and the contact OK will
    // invite the same.
    if (isVisible() || !parent) return;
    ModalLayer_Base::open(parent, zOrder);
    // The button is kept so that its row can be found when the reply comes.
    inviteButton = button;
    params = invitation;
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_k00_2_InviteFriends::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Closing first takes the buttons away before the request goes out; sendInvitation still reads
    // params, so closing must not clear them.
    close();
    sendInvitation();
}

void ModalLayer_k00_2_InviteFriends::touchEvent_cancelButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}

// Posts the invitation for the contact held in params and leaves all local changes to the reply
// handler, so the row stays in the list until then.
void ModalLayer_k00_2_InviteFriends::sendInvitation() {
    // The callback holds this reference, so the dialog is still alive when a late reply calls it.
    RefPtr<ModalLayer_k00_2_InviteFriends> self(this);
    SocialRequest::post(
        Urls::INVITATION,
        RequestBodies::invitation(SocialRequest::landingPage(), SocialRequest::iconImageUrl(),
                                  SocialRequest::userId(), params.parloUserId),
        [self](rapidjson::Document& reply) { self->onInvitationCompleted(reply); });
}

// Reads params and inviteButton as open left them. The contact is stored as invited before the
// display changes, so a later rebuild of the list agrees with the row removed here.
void ModalLayer_k00_2_InviteFriends::onInvitationCompleted(rapidjson::Document&) {
    LocalDatabase::setInvited(params.parloUserId);
    // Removes the single row instead of refilling the list.
    FriendRow::removeRowOf(inviteButton.get());
    // Lets go of the button, which would otherwise live on with this dialog after its row is gone.
    inviteButton = nullptr;
    if (Node* parent = getParent())
        ModalLayer_k00_3_InviteFriends::getInstance()->open(parent, zOrderCounts(), params);
}

ModalLayer_k00_3_InviteFriends* ModalLayer_k00_3_InviteFriends::create() {
    return createAutoreleased<ModalLayer_k00_3_InviteFriends>();
}
ModalLayer_k00_3_InviteFriends* ModalLayer_k00_3_InviteFriends::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_k00_3_InviteFriends::~ModalLayer_k00_3_InviteFriends() {
    forget(_instance, this);
}

void ModalLayer_k00_3_InviteFriends::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
}

void ModalLayer_k00_3_InviteFriends::open(Node* parent, int zOrder,
                                          const InviteFriendsParams& params) {
    // Also guards the reward: a call that finds the dialog already showing returns before
    // crediting anything.
    if (isVisible() || !parent) return;
    ModalLayer_Base::open(parent, zOrder);
    // One slot per item code, so type 1 with count 5 gives {0, 5, 0}: no coins, 5 jewels, no life
    // points. A type outside 0 to 2 leaves all slots at zero and credits nothing.
    int rewards[3] = {0, 0, 0};
    if (params.presentType >= 0 && params.presentType < 3)
        rewards[params.presentType] = params.presentCount;
    updateUserDataAndPanelsInMenuScene(0, 0, rewards[MailParams::Coins],
                                       rewards[MailParams::Jewels],
                                       rewards[MailParams::LifePoints]);
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

// Nothing is credited here, since open has already done it.
void ModalLayer_k00_3_InviteFriends::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
