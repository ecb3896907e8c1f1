/*
 * Fetches the player's mails, keeps them in the local table and lets the player open them one at a
 * time or together. Data runs from the server's reply into the table, from there into
 * mailParamsList, and from that into the rows, whose buttons point back at the list's elements.
 * Opening presents or notices tells the server first, and the reply then opens the receipt dialog,
 * which does the crediting. Life requests take another path, to the dialog that asks whether to
 * give a life point. The received flag in the list and the mark in the table both keep a mail from
 * being handled twice.
 */
#include "game/dialogs/social/ModalLayer_m00_MailBox.h"

#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "game/dialogs/social/MailDate.h"
#include "game/dialogs/social/MailItems.h"
#include "game/dialogs/social/MailListReply.h"
#include "game/dialogs/social/ModalLayer_m00_2_MailBox.h"
#include "game/dialogs/social/ModalLayer_n00_PresentLifeForFriend.h"
#include "game/dialogs/social/SocialRequest.h"
#include "game/dialogs/social/SocialSheet.h"
#include "game/net/LocalDatabase.h"
#include "game/net/RequestBodies.h"
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"
#include "game/net/Urls.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_m00_MailBox* ModalLayer_m00_MailBox::_instance = nullptr;

ModalLayer_m00_MailBox* ModalLayer_m00_MailBox::create() {
    return createAutoreleased<ModalLayer_m00_MailBox>();
}
ModalLayer_m00_MailBox* ModalLayer_m00_MailBox::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_m00_MailBox::~ModalLayer_m00_MailBox() {
    forget(_instance, this);
}

void ModalLayer_m00_MailBox::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
}

ui::ListView* ModalLayer_m00_MailBox::getListView() const {
    return dynamic_cast<ui::ListView*>(findUI("PageContainer/Window/ListView"));
}

void ModalLayer_m00_MailBox::open(Node* parent, int zOrder) {
    // A call while the dialog is up is ignored, so it does not send a second list request.
    if (isVisible() || !parent) return;
    SocialSheet::ensureLoaded();
    ModalLayer_Base::open(parent, zOrder);
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
    requestMailList();
}

void ModalLayer_m00_MailBox::requestMailList() {
    // The callback holds a counted reference, so the dialog outlives the request even if it is
    // closed before the reply comes.
    RefPtr<ModalLayer_m00_MailBox> self(this);
    SocialRequest::post(
        Urls::LIST, RequestBodies::list(SocialRequest::userId()),
        [self](rapidjson::Document& reply) { self->onListRequestCompleted(reply); });
}

void ModalLayer_m00_MailBox::onListRequestCompleted(rapidjson::Document& reply) {
    generateMailParamsList(reply);
}

// Turns the reply into the shown list in three steps: store the new mails, confirm them to the
// server, then rebuild the list from the table. Reading back from the table rather than from the
// reply means that mails stored on earlier openings and not yet received are listed too.
void ModalLayer_m00_MailBox::generateMailParamsList(const rapidjson::Value& reply) {
    const MailListReply::Mails mails = MailListReply::read(reply);
    // The server stops listing what it is told was received: only mails kept here are
    // confirmed, and mails that could not be stored come again with the next list.
    if (mails.sawAny && LocalDatabase::insertMails(mails.rows))
        SocialRequest::post(Urls::RECEIVE, RequestBodies::receive(SocialRequest::userId()));

    // The rows on screen hold pointers into this list, so setListView has to follow and replace
    // them.
    mailParamsList.clear();
    for (const LocalDatabase::MailRow& row : LocalDatabase::mailList()) {
        MailParams p;
        p.logId = row.logId;
        p.datetime = row.datetime;
        p.rowId = row.id;
        p.type = row.type;
        if (row.type == MailParams::Present || row.type == MailParams::Request) {
            // Mail from someone who is not among the contacts stays stored but unshown.
            if (row.gameUserId.empty()) continue;
            // For friends' mails the item and number are fixed here at one life point, whatever
            // the table row holds; only operators' notices use the stored values.
            p.itemId = MailParams::LifePoints;
            p.number = 1;
            p.gameUserId = row.gameUserId;
            p.displayName = row.displayName;
            p.imageUrl = row.imageUrl;
            // A present whose wasPresent is not 0 is still received, but the receipt dialog sends
            // nothing back for it.
            p.canReturnPresent = row.type == MailParams::Present && row.wasPresent == 0;
        } else if (row.type == MailParams::Advertising) {
            p.itemId = row.itemId;
            p.number = row.number;
        } else {
            // Rows of another type stay in the table and are not listed.
            continue;
        }
        mailParamsList.push_back(p);
    }
    setListView();
}

// Builds one row around the given mail and ties its button to it. The argument must be an element
// of mailParamsList itself, since the button keeps its address; a copy would be gone by the time
// the button is pressed. Returns null if the row's layout cannot be loaded, and setListView then
// leaves that mail out.
ui::Widget* ModalLayer_m00_MailBox::makeRow(MailParams& params) {
    const bool request = params.type == MailParams::Request;
    Node* content = LayoutLoader::createNode(request ? kRequestRowLayout : kRowLayout);
    if (!content) return nullptr;
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(content->getContentSize());
    item->addChild(content);
    item->setName(request ? kRequestRowName : kMailRowName);

    const MailItems::Item* what = MailItems::of(params.itemId);
    // An item id without an entry leaves the icon as the layout has it.
    if (auto* icon = findNodeByPath<ui::ImageView>(content, "PresentIcon"); icon && what) {
        icon->loadTexture(what->icon, ui::TextureResType::Plist);
        icon->setScale(what->rowScale);
    }
    std::string first, second;
    switch (params.type) {
        case MailParams::Present:
            first = params.displayName + "さん";
            second = MailItems::presentText(params.itemId, params.number);
            break;
        case MailParams::Request:
            first = params.displayName + "さん";
            second = "ライフをリクエスト";
            break;
        case MailParams::Advertising:
            first = "運営から";
            second = MailItems::presentText(params.itemId, params.number);
            break;
        // generateMailParamsList lets no other type through, so this merely leaves both texts
        // empty.
        default:
            break;
    }
    PlayText::set(findNodeByPath(content, "Message1"), first);
    PlayText::set(findNodeByPath(content, "Message2"), second);
    PlayText::set(findNodeByPath(content, "Date"), MailDate::dayText(params.datetime));

    // The two layouts name their button differently, but both lead to the same handler, which
    // decides by the mail's type.
    if (auto* button =
            findNodeByPath<ui::Button>(content, request ? "SendLifePointButton" : "OpenButton")) {
        button->setPressedActionEnabled(true);
        MailParams* bound = &params;
        button->addTouchEventListener([this, bound](Ref* sender, ui::TouchEventType type) {
            touchEvent_openSingleButton(sender, type, bound);
        });
    }

    // Notices have no sender picture and get a stock one. Friends' mails start with the
    // placeholder avatar, which is handed over together with the address of the friend's own
    // image.
    if (Node* holder = findNodeByPath(content, "ThumbnailBase/ImageContainer")) {
        if (params.type == MailParams::Advertising) {
            if (Sprite* s =
                    Sprite::createWithSpriteFrameName("GameMenuScene_defaultMailThumbnail.png"))
                holder->addChild(s);
        } else if (Sprite* placeholder =
                       Sprite::createWithSpriteFrameName("GameMenuScene_avatar.png")) {
            if (auto* avatar =
                    RequestImageAndAutoSwitchSpritesLayer::create(params.imageUrl, placeholder, 0))
                holder->addChild(avatar);
        }
    }
    return item;
}

void ModalLayer_m00_MailBox::setListView() {
    ui::ListView* list = getListView();
    if (!list) return;
    list->removeAllItems();
    std::vector<ui::Widget*> rows;
    rows.reserve(mailParamsList.size());
    // Iterates by reference so that makeRow binds the stored element and not a temporary copy.
    for (MailParams& p : mailParamsList) {
        if (ui::Widget* row = makeRow(p)) rows.push_back(row);
    }
    list->pushBackCustomItems(rows);
    list->jumpToTop();
    // Wired here and not in createUI, so the button has its handler once a list has been built.
    setupButton("PageContainer/Window/AllOpenButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_openAllButton(s, t); });
}

void ModalLayer_m00_MailBox::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    mailParamsList.clear();
    close();
}

void ModalLayer_m00_MailBox::touchEvent_openAllButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type) || mailParamsList.empty()) return;
    receivePresentMulit();
}

void ModalLayer_m00_MailBox::touchEvent_openSingleButton(Ref* sender, ui::TouchEventType type,
                                                         MailParams* params) {
    if (!isTouchEnded(type) || !params) return;
    // Climbs from the button to the row: the button sits directly in the loaded content, and the
    // content directly in the layout that makeRow wrapped round it. Nesting the button deeper in
    // the layout file would make this find the wrong node.
    auto* button = dynamic_cast<Node*>(sender);
    Node* content = button ? button->getParent() : nullptr;
    auto* row = content ? dynamic_cast<ui::Widget*>(content->getParent()) : nullptr;
    if (!row) return;
    if (params->type == MailParams::Request)
        presentLifeFromRequest(*params, row);
    else
        receivePresentSingle(*params, row);
}

void ModalLayer_m00_MailBox::receivePresentSingle(MailParams& params, ui::Widget* row) {
    RefPtr<ModalLayer_m00_MailBox> self(this);
    // The row is held as well, because the list may be rebuilt and drop it before the reply
    // arrives.
    RefPtr<ui::Widget> keptRow(row);
    // The id is copied out because the mail's address may no longer be valid at the reply; the
    // handler looks the mail up again by this id.
    const int rowId = params.rowId;
    SocialRequest::post(Urls::BOX,
                        RequestBodies::box(SocialRequest::userId(), {params.logId},
                                           MailItems::boxName(params.type)),
                        [self, keptRow, rowId](rapidjson::Document&) {
                            self->onBoxSingleRequestCompleted(rowId, keptRow.get());
                        });
}

// Finishes a single opening: marks the table row, takes the row off the screen and opens the
// receipt for this one mail. If the mail was already flagged, as when two presses led to two
// replies, it stops before the receipt, so the mail is credited once.
void ModalLayer_m00_MailBox::onBoxSingleRequestCompleted(int rowId, ui::Widget* row) {
    LocalDatabase::markReceived(rowId);
    MailParams* params = findMail(rowId);
    if (row && row->getParent()) row->removeFromParent();
    if (!params || params->received) return;
    params->received = true;
    MailParams copy = *params;
    // The receipt dialog skips mails flagged as received, so the copy it gets must have the flag
    // cleared while the listed mail keeps it.
    copy.received = false;
    ModalLayer_m00_2_MailBox::getInstance()->open(getParent(), zOrderCounts(), {copy});
}

void ModalLayer_m00_MailBox::presentLifeFromRequest(MailParams& params, ui::Widget* row) {
    // Once answered the request is gone from the server and the table; pressing its row again
    // (after a cancelled question) only asks again.
    if (!params.received) {
        SocialRequest::post(Urls::BOX,
                            RequestBodies::box(SocialRequest::userId(), {params.logId}, "request"));
        LocalDatabase::markReceived(params.rowId);
        params.received = true;
    }
    // The mail's log id goes along as the request id, which ties the present to the request it
    // answers. The row is passed too, so that the dialog can remove it once the present went
    // through.
    ModalLayer_n00_PresentLifeForFriend::getInstance()->open(
        getParent(), zOrderCounts(), row, params.gameUserId, params.displayName, params.logId);
}

// Uses the same test as receivePresentMulit when it collects ids; the two must stay in step.
bool ModalLayer_m00_MailBox::hasMailToReceive() const {
    for (const MailParams& p : mailParamsList) {
        if (!p.received && p.type != MailParams::Request) return true;
    }
    return false;
}

void ModalLayer_m00_MailBox::receivePresentMulit() {
    // Two ids per mail: the log id is what the server knows, the row id what the local table
    // knows. With two presents, one notice and one life request listed, each vector gets three
    // entries and the request stays for its own button.
    std::vector<int> logIds, rowIds;
    for (const MailParams& p : mailParamsList) {
        if (p.received || p.type == MailParams::Request) continue;
        logIds.push_back(p.logId);
        rowIds.push_back(p.rowId);
    }
    // A mailbox holding nothing but requests ends here without contacting the server.
    if (logIds.empty()) return;
    RefPtr<ModalLayer_m00_MailBox> self(this);
    SocialRequest::post(Urls::BOX, RequestBodies::box(SocialRequest::userId(), logIds, "all"),
                        [self](rapidjson::Document&) { self->onBoxMulitRequestCompleted(); });
    // Only the table is marked. The flags in mailParamsList stay as they are, because the reply
    // handler passes that list to the receipt dialog, which credits just the unflagged mails.
    LocalDatabase::markReceived(rowIds);
}

void ModalLayer_m00_MailBox::onBoxMulitRequestCompleted() {
    // The whole list is copied, life requests and flagged mails included, since the receipt dialog
    // filters them out itself. The copy also stays intact when the refresh below rebuilds the
    // list.
    std::vector<MailParams> copy(mailParamsList.begin(), mailParamsList.end());
    ModalLayer_m00_2_MailBox::getInstance()->open(getParent(), zOrderCounts(), std::move(copy));
    requestMailList();
}

// Looks up by the table's row id; null means the mail is no longer listed. The pointer is good
// until the list is next cleared.
ModalLayer_m00_MailBox::MailParams* ModalLayer_m00_MailBox::findMail(int rowId) {
    for (MailParams& p : mailParamsList) {
        if (p.rowId == rowId) return &p;
    }
    return nullptr;
}
