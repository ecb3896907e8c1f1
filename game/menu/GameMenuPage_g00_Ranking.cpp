/*
 * Fills the ranking list from the rows LocalDatabase holds and wires the buttons around it.
 * Showing the page runs inAction, which calls updateRanking; that either asks the server or goes
 * straight to the list with the weekly score stored on the device. A reply is written to the
 * database first and the list is rebuilt from there, so both ways end in setListView and makeRow.
 * The reply handler also notices a new week and raises isWeeklyResultDue, which GameMenuScene
 * polls and lowers.
 */
#include "game/menu/GameMenuPage_g00_Ranking.h"

#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/app/GameConst.h"
#include "game/app/RankingBonus.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/menu/GameMenuScene.h"
#include "game/menu/LocalMidnight.h"
#include "game/net/HttpClientHelper.h"
#include "game/net/Replies.h"
#include "game/net/RequestBodies.h"
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"
#include "game/net/Urls.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {

SettingsStore& store() {
    return SettingsStore::getInstance();
}

}  // namespace

GameMenuPage_g00_Ranking* GameMenuPage_g00_Ranking::createWithMenuScene(GameMenuScene* owner) {
    return createAutoreleased<GameMenuPage_g00_Ranking>(owner);
}

// Gives null when the layout lacks the node or it is no ListView, so callers test the result.
ui::ListView* GameMenuPage_g00_Ranking::getListView() const {
    return dynamic_cast<ui::ListView*>(find("Window/GameMenuScene_listView"));
}

void GameMenuPage_g00_Ranking::createUI() {
    if (!loadLayout("GameMenuPage_g00_Ranking")) return;
    bindSharedButtons();
    bindButton("BottomButtonSet/GameMenuScene_playButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_playButton(s, t); });
    bindButton("BottomButtonSet/GameMenuScene_inviteButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_inviteFriendsButton(s, t); });
    PlayText::set(find("Window/LimitTime"), RankingBonus::limitTime);
}

void GameMenuPage_g00_Ranking::inAction(int fromOtherPage) {
    GameMenuPage_Base::inAction(fromOtherPage);
    updateRanking();
}

void GameMenuPage_g00_Ranking::outAction() {
    // The rows are dropped when the page is left; inAction builds them again through
    // updateRanking.
    if (ui::ListView* list = getListView()) list->removeAllItems();
    GameMenuPage_Base::outAction();
}

void GameMenuPage_g00_Ranking::updateRanking() {
    const std::string selfId = store().getStringForKey(UserDataKeys::USER_ID);
    // The server is asked only while restartFlag is up and IS_PL_USER is set. Otherwise the
    // player's own row is brought up to the stored weekly score and the list shows what the
    // database holds.
    if (GameConst::restartFlag && store().getBoolForKey(UserDataKeys::IS_PL_USER, false)) {
        const std::string body = RequestBodies::gameUserId(selfId);
        auto* request = new HttpClientHelper(HttpClientHelper::Type::Post, "");
        request->setUrl(Urls::RANKING);
        request->setPostData(body.c_str());
        // The reply arrives later, perhaps after the page was left, so the callback holds a
        // counted reference that keeps the page alive until then.
        RefPtr<GameMenuPage_g00_Ranking> self(this);
        request->setCallback(
            [self](rapidjson::Document& reply) { self->onLoginRankingCompleted(reply); });
        request->send();
        // Lowered at sending, not at the reply, so coming back to the page while the request is
        // under way sends no second one.
        GameConst::restartFlag = false;
        return;
    }
    LocalDatabase::replaceRankings(
        {{selfId, store().getIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE)}});
    setListView();
}

void GameMenuPage_g00_Ranking::onLoginRankingCompleted(rapidjson::Document& reply) {
    const std::string selfId = store().getStringForKey(UserDataKeys::USER_ID);
    const Replies::RankingReply parsed = Replies::ranking(reply);
    if (!parsed.isObject || parsed.hasError) {
        // After an error the old rows are dropped and only the player's own goes back in, with the
        // score stored on the device.
        LocalDatabase::clearRankings();
        LocalDatabase::replaceRankings(
            {{selfId, store().getIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE)}});
    } else {
        std::vector<LocalDatabase::RankingEntry> rows;
        if (parsed.mine) {
            store().setIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE, parsed.mine->score);
            rows.push_back({parsed.mine->gameUserId, parsed.mine->score});
        } else {
            // The server has no score of the player this week: a new week has begun.
            if (store().getIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE) > 0) {
                // Zeroing the score together with raising the flag makes this happen once per
                // change of week: with 12000 stored, the first such reply raises the flag and
                // stores 0, and the next one finds 0 and leaves the flag alone.
                isWeeklyResultDue = true;
                store().setIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE, 0);
                store().setIntegerForKey(UserDataKeys::SELF_RANKING, kUnranked);
            }
            // Last week's rows must go before the new week's are written; the player joins these
            // with a score of 0.
            LocalDatabase::clearRankings();
            rows.push_back({selfId, 0});
        }
        for (const Replies::RankingRow& e : parsed.entries) rows.push_back({e.gameUserId, e.score});
        LocalDatabase::replaceRankings(rows);
        store().flush();
    }
    setListView();
}

void GameMenuPage_g00_Ranking::setListView() {
    setListView(LocalDatabase::rankingList());
}

// Places follow the order of the rows alone, so two equal scores at the top become 1 and 2. The
// list is emptied first, so a further call replaces the rows instead of adding to them.
void GameMenuPage_g00_Ranking::setListView(const std::vector<LocalDatabase::RankingListRow>& rows) {
    ui::ListView* list = getListView();
    if (!list) return;
    list->removeAllItems();
    const std::string selfId = store().getStringForKey(UserDataKeys::USER_ID);
    const std::int64_t now = Clock::instance().nowSeconds();
    int place = 0;
    std::vector<ui::Widget*> items;
    items.reserve(rows.size());
    for (const LocalDatabase::RankingListRow& row : rows) {
        // Counted before the row is built, so a row whose layout fails to load still uses up its
        // place: if the second of three fails, the list shows 1 and 3.
        ++place;
        if (ui::Widget* item = makeRow(row, place, selfId, now)) items.push_back(item);
    }
    list->pushBackCustomItems(items);
}

ui::Widget* GameMenuPage_g00_Ranking::makeRow(const LocalDatabase::RankingListRow& row, int place,
                                              const std::string& selfId, std::int64_t now) {
    Node* content = LayoutLoader::createNode(kRowLayout);
    if (!content) return nullptr;
    // The loaded node is wrapped because the list takes widgets; the wrapper copies the node's
    // size so that the row keeps its room in the list.
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(content->getContentSize());
    item->addChild(content);

    Node* rank = findNodeByPath(content, "UserRank");
    PlayText::set(rank, std::to_string(place));
    PlayText::set(findNodeByPath(content, "UserName"), row.displayName);
    PlayText::set(findNodeByPath(content, "UserScore"), PlayText::withCommas(row.highScore));
    // Place 2 gives the frame GameMenuScene_crown2.png, 24 characters, which fits the buffer with
    // its end mark. The place number moves down by kCrownRankDrop even if the layout has no icon
    // node.
    if (place <= 3) {
        if (auto* icon = findNodeByPath<ui::ImageView>(content, "RankIcon")) {
            char frame[48];
            std::snprintf(frame, sizeof frame, "GameMenuScene_crown%d.png", place);
            icon->loadTexture(frame, ui::TextureResType::Plist);
            icon->setVisible(true);
        }
        if (rank) rank->setPositionY(rank->getPositionY() - kCrownRankDrop);
    }

    auto* present = findNodeByPath<ui::Button>(content, "LifePointsButton");
    Node* presentDisabled = findNodeByPath(content, "LifePointsButton_disabled");
    // The player's own row offers no present, so both looks of the button are hidden.
    if (row.gameUserId == selfId) {
        if (present) present->setVisible(false);
        if (presentDisabled) presentDisabled->setVisible(false);
        // Written through to the disk only when the place has changed: every rebuild of the
        // list would otherwise wait on a file sync.
        if (store().getIntegerForKey(UserDataKeys::SELF_RANKING) != place) {
            store().setIntegerForKey(UserDataKeys::SELF_RANKING, place);
            store().flush();
        }
    } else if (present) {
        // The time of the last present to this friend is compared with one moment taken for the
        // whole list. When the button is hidden, its disabled twin stays as the layout sets it.
        if (LocalMidnight::dayHasPassed(row.presentDatetime, now)) {
            present->setVisible(true);
            present->setPressedActionEnabled(true);
            // The strings are captured by copy because row refers into a vector that does not
            // outlive the building of the list, while the touch comes later.
            present->addTouchEventListener(
                [this, name = row.displayName, parlo = row.parloUserId, game = row.gameUserId](
                    Ref* sender, ui::TouchEventType type) {
                    touchEvent_lifePointsButton(sender, type, name, parlo, game);
                });
        } else {
            present->setVisible(false);
        }
    }

    if (Node* holder = findNodeByPath(content, "ThumbnailBase/ImageContainer")) {
        Sprite* placeholder = Sprite::createWithSpriteFrameName("GameMenuScene_avatar.png");
        if (placeholder) {
            if (auto* avatar =
                    RequestImageAndAutoSwitchSpritesLayer::create(row.imageUrl, placeholder, 0))
                holder->addChild(avatar);
        }
    }
    return item;
}

void GameMenuPage_g00_Ranking::touchEvent_playButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type) && menuScene)
        menuScene->switchPages(GameScene_Base::MenuPageType::ItemSelect);
}

void GameMenuPage_g00_Ranking::touchEvent_inviteFriendsButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_k00_InviteFriends();
}

void GameMenuPage_g00_Ranking::openModalLayer_k00_InviteFriends() {
    if (!menuScene) return;
    // Without IS_PL_USER the touch leads to the certification route instead, or does nothing if
    // that is unset.
    if (store().getBoolForKey(UserDataKeys::IS_PL_USER, false)) {
        menuScene->openDialog(menuScene->getRoutes().inviteFriends);
    } else if (const auto& certification = menuScene->getRoutes().certificationPage) {
        certification();
    }
}

void GameMenuPage_g00_Ranking::touchEvent_lifePointsButton(Ref* sender, ui::TouchEventType type,
                                                           const std::string& displayName,
                                                           const std::string& parloUserId,
                                                           const std::string& gameUserId) {
    if (isTouchEnded(type))
        openModalLayer_n00_PresentLifeForFriend(sender, displayName, parloUserId, gameUserId);
}

void GameMenuPage_g00_Ranking::openModalLayer_n00_PresentLifeForFriend(
    Ref* sender, const std::string& displayName, const std::string& parloUserId,
    const std::string& gameUserId) {
    // The dialog is opened on the scene's UI node, so nothing can open before that exists. A
    // sender that is no widget reaches the route as null.
    if (!menuScene || !menuScene->getUI()) return;
    const auto& open = menuScene->getRoutes().presentLifeForFriend;
    if (open)
        open(menuScene->getUI(), ModalLayer_Base::zOrderCounts(), dynamic_cast<ui::Widget*>(sender),
             displayName, parloUserId, gameUserId);
}
