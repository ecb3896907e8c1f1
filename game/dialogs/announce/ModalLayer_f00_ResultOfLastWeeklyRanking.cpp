/*
 * Shows last week's ranking as a list and lets the player claim a prize once per showing.
 * setListView() sorts the rows and builds them through makeRow(), which also arms the claim button
 * when a prize row belongs to the player. A tap hides the button and posts the player's id; the
 * reply reaches onPrizeCompleted(), and the confirmed amount goes either to the prize animation or
 * straight to the player's coins. The row's 0-based place travels along in the callbacks, so the
 * animation can match its icon and font to it.
 */
#include "game/dialogs/announce/ModalLayer_f00_ResultOfLastWeeklyRanking.h"

#include <algorithm>
#include <cstdio>

#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/RankingBonus.h"
#include "game/app/UserDataKeys.h"
#include "game/net/HttpClientHelper.h"
#include "game/net/RequestBodies.h"
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"
#include "game/net/Urls.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_f00_ResultOfLastWeeklyRanking* ModalLayer_f00_ResultOfLastWeeklyRanking::_instance =
    nullptr;

namespace {

constexpr const char* kBonusButton = "PageContainer/BottomButtonSet/GetBonusButton";
constexpr float kCloseAloneX = 320.0f;
constexpr float kCloseBesideBonusX = 180.0f;

// makeRow() indexes this table without a clamp, after rows with no prize have returned.
// RankingBonus::prize must therefore not grow longer than these three entries unless the icons
// grow with it.
constexpr const char* kPrizeIcons[3] = {
    "GameMenuScene_coinsIcon1stForLastWeeklyRanking.png",
    "GameMenuScene_coinsIcon2ndForLastWeeklyRanking.png",
    "GameMenuScene_coinsIcon3rdForLastWeeklyRanking.png",
};
constexpr const char* kPrizeFonts[3] = {"lightYellow_brown.fnt", "lightGray_gray.fnt",
                                        "lightBrown_brown.fnt"};

}  // namespace

ModalLayer_f00_ResultOfLastWeeklyRanking* ModalLayer_f00_ResultOfLastWeeklyRanking::create() {
    return createAutoreleased<ModalLayer_f00_ResultOfLastWeeklyRanking>();
}
ModalLayer_f00_ResultOfLastWeeklyRanking* ModalLayer_f00_ResultOfLastWeeklyRanking::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_f00_ResultOfLastWeeklyRanking::~ModalLayer_f00_ResultOfLastWeeklyRanking() {
    forget(_instance, this);
}

int ModalLayer_f00_ResultOfLastWeeklyRanking::prizeOf(int index) {
    // A place outside the prize table gives 0, which makeRow() takes as "no prize" and so as no
    // claim either.
    if (index < 0 || index >= static_cast<int>(RankingBonus::prize.size())) return 0;
    return RankingBonus::prize[static_cast<std::size_t>(index)];
}

const char* ModalLayer_f00_ResultOfLastWeeklyRanking::prizeFontOf(int index) {
    // Out-of-range places fall to the nearest end, so -1 gets the first font and 7 the third.
    return kPrizeFonts[std::clamp(index, 0, 2)];
}

void ModalLayer_f00_ResultOfLastWeeklyRanking::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
    // Hidden until makeRow() finds a prize row that is the player's.
    if (Node* bonus = findUI(kBonusButton)) bonus->setVisible(false);
}

void ModalLayer_f00_ResultOfLastWeeklyRanking::open(Node* parent, int zOrder) {
    ModalLayer_Base::open(parent, zOrder);
}

void ModalLayer_f00_ResultOfLastWeeklyRanking::open(Node* parent, int zOrder,
                                                    const std::vector<Replies::RankingRow>& list) {
    // Checked here as well, because otherwise a second call would replace the list and the claim
    // of a dialog already on show.
    if (isVisible()) return;
    open(parent, zOrder);
    setListView(list);
}

void ModalLayer_f00_ResultOfLastWeeklyRanking::close() {
    ModalLayer_Base::close();
}

// Higher scores come first. Equal scores compare false both ways, as the sort requires; a "not
// less" comparison would break its ordering rule.
bool ModalLayer_f00_ResultOfLastWeeklyRanking::doRank(const Replies::RankingRow& a,
                                                      const Replies::RankingRow& b) {
    return b.score < a.score;
}

// The order of steps matters: the claim button is reset first, building the rows may then switch
// it on again, and only afterwards can the close button's place be chosen from whether it is
// visible.
void ModalLayer_f00_ResultOfLastWeeklyRanking::setListView(
    const std::vector<Replies::RankingRow>& list) {
    auto* view = dynamic_cast<ui::ListView*>(findUI("PageContainer/Window/ListView"));
    if (!view) return;
    view->removeAllItems();
    // Each showing offers its own single claim.
    if (auto* bonus = dynamic_cast<ui::Widget*>(findUI(kBonusButton))) {
        bonus->setVisible(false);
        bonus->setTouchEnabled(false);
        // Drops the listener of an earlier showing, which holds the place from the old list.
        bonus->addTouchEventListener(nullptr);
    }
    std::vector<Replies::RankingRow> sorted = list;
    // Stable, so equal scores keep the order they arrived in, yet each row gets its own place:
    // scores 500, 900, 500 become 900, then the first 500, then the second, shown as 1, 2 and 3.
    // The tie also decides which row takes the higher prize.
    std::stable_sort(sorted.begin(), sorted.end(), doRank);
    const std::string selfId = SettingsStore::getInstance().getStringForKey(UserDataKeys::USER_ID);
    std::vector<ui::Widget*> items;
    items.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // The place comes from the sorted position, so a row that fails to build leaves a gap and
        // the rows after it keep their rank and prize.
        if (ui::Widget* item = makeRow(sorted[i], static_cast<int>(i), selfId))
            items.push_back(item);
    }
    view->pushBackCustomItems(items);
    view->jumpToTop();
    // With a claim on offer the close button makes room beside it.
    Node* bonus = findUI(kBonusButton);
    if (Node* closeButton = findUI("PageContainer/BottomButtonSet/CloseButton"))
        closeButton->setPositionX(bonus && bonus->isVisible() ? kCloseBesideBonusX : kCloseAloneX);
}

// Returns the finished list item, or null when the row layout cannot be loaded. Besides building
// the row it changes the dialog: a prize row of the player's shows the claim button and binds it
// to this place.
ui::Widget* ModalLayer_f00_ResultOfLastWeeklyRanking::makeRow(const Replies::RankingRow& row,
                                                              int index,
                                                              const std::string& selfId) {
    Node* content = LayoutLoader::createNode(kRowLayout);
    if (!content) return nullptr;
    // The list takes widgets while the loaded row is a plain node, so it is wrapped in a layout.
    // The size is copied because the wrapper has none of its own for the list to stack by.
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(content->getContentSize());
    item->addChild(content);

    // With no stored user id no row counts as the player's; otherwise a row with an empty id would
    // match and offer a claim.
    const bool mine = !selfId.empty() && row.gameUserId == selfId;
    const int prize = prizeOf(index);
    Node* rank = findNodeByPath(content, "UserRank");
    // Only the player's own row hides its rank: index 30 still shows "31", index 31 shows "-",
    // while another user at index 31 shows "32".
    PlayText::set(rank,
                  mine && index >= kToldPlaces ? std::string("-") : std::to_string(index + 1));
    PlayText::set(findNodeByPath(content, "UserName"), row.displayName);
    PlayText::set(findNodeByPath(content, "UserScore"), PlayText::withCommas(row.score));
    if (Node* holder = findNodeByPath(content, "ThumbnailBase/ImageContainer")) {
        if (Sprite* placeholder = Sprite::createWithSpriteFrameName("GameMenuScene_avatar.png")) {
            if (auto* avatar =
                    RequestImageAndAutoSwitchSpritesLayer::create(row.imageUrl, placeholder, 0))
                holder->addChild(avatar);
        }
    }

    // Crown pictures are numbered from 1, so index 0 loads crown1. The rank figure moves down a
    // little to sit with the crown; the row is freshly loaded, so the shift does not add up over
    // showings.
    if (index < 3) {
        if (auto* icon = findNodeByPath<ui::ImageView>(content, "RankIcon")) {
            char frame[48];
            std::snprintf(frame, sizeof frame, "GameMenuScene_crown%d.png", index + 1);
            icon->loadTexture(frame, ui::TextureResType::Plist);
            icon->setVisible(true);
        }
        if (rank) rank->setPositionY(rank->getPositionY() - kCrownRankDrop);
    }

    Node* prizeBox = findNodeByPath(content, "PrizeContainer");
    // Leaving here also skips the claim button below, so a player outside the prize places is
    // offered none.
    if (prize == 0) {
        if (prizeBox) prizeBox->setVisible(false);
        return item;
    }
    if (prizeBox) prizeBox->setVisible(true);
    if (auto* icon = findNodeByPath<Sprite>(content, "PrizeContainer/PrizeIcon"))
        icon->setSpriteFrame(kPrizeIcons[index]);
    if (auto* amounts = findNodeByPath<ui::TextBMFont>(content, "PrizeContainer/PrizeAmounts")) {
        amounts->setFntFile(prizeFontOf(index));
        amounts->setString(PlayText::withCommas(prize));
    }
    if (mine) {
        if (auto* bonus = dynamic_cast<ui::Button*>(findUI(kBonusButton))) {
            bonus->setVisible(true);
            bonus->setTouchEnabled(true);
            bonus->setPressedActionEnabled(true);
            // The place is captured by value, since the rows and the sorted copy are no longer at
            // hand when the tap comes.
            bonus->addTouchEventListener([this, index](Ref* sender, ui::TouchEventType type) {
                touchEvent_getBonusButton(sender, type, index);
            });
        }
    }
    return item;
}

void ModalLayer_f00_ResultOfLastWeeklyRanking::touchEvent_closeButton(Ref*,
                                                                      ui::TouchEventType type) {
    if (isTouchEnded(type)) close();
}

void ModalLayer_f00_ResultOfLastWeeklyRanking::touchEvent_getBonusButton(Ref* sender,
                                                                         ui::TouchEventType type,
                                                                         int index) {
    if (!isTouchEnded(type)) return;
    auto* button = dynamic_cast<ui::Widget*>(sender);
    // One claim per showing: the button goes before the request does.
    if (button) {
        // Drops a tap that arrives after the button has been used up, so one showing sends one
        // request from it.
        if (!button->isVisible() || !button->isTouchEnabled()) return;
        button->setVisible(false);
        button->setTouchEnabled(false);
    }
    const std::string body = RequestBodies::gameUserId(
        SettingsStore::getInstance().getStringForKey(UserDataKeys::USER_ID));
    auto* request = new HttpClientHelper(HttpClientHelper::Type::Post, "");
    request->setUrl(Urls::PRIZE);
    request->setPostData(body.c_str());
    // The callback holds a reference to the dialog, so it can still take the reply and credit the
    // coins after being closed or removed from its parent.
    RefPtr<ModalLayer_f00_ResultOfLastWeeklyRanking> self(this);
    request->setCallback(
        [self, index](rapidjson::Document& reply) { self->onPrizeCompleted(reply, index); });
    request->send();
}

void ModalLayer_f00_ResultOfLastWeeklyRanking::onPrizeCompleted(const rapidjson::Value& reply,
                                                                int index) {
    // The amount is the server's, whatever the list showed.
    const std::optional<int> amount = Replies::prizeNumber(reply);
    // Without a confirmed amount nothing is opened or credited, and the button stays hidden until
    // a list is set again.
    if (!amount) return;
    openModalLayer_f01_FullScreenAnimation_RankingBonus(index, *amount);
}

// Only one of the two paths may take the amount. The animation route credits the coins itself, so
// falling through to the credit below after calling it would count the prize twice.
void ModalLayer_f00_ResultOfLastWeeklyRanking::openModalLayer_f01_FullScreenAnimation_RankingBonus(
    int index, int amount) {
    // The animation credits the coins, so it opens only where it can: on a scene.
    if (prizeAnimation_ && getParent() && owningScene<GameScene_Base>()) {
        prizeAnimation_(getParent(), zOrderCounts(), index, amount);
        return;
    }
    // No animation to credit it: the coins the server has paid are credited here, even when
    // the scene the dialog hung on has gone meanwhile (the prize is paid only once).
    creditPaidInMenuScene(amount, 0, 0);
}
