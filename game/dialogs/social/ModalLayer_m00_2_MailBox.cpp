/*
 * Shows what was just received from the mailbox and, in the same pass, credits it. open hands the
 * mails to setListView, which adds them up by item, sends presents back, builds up to three rows,
 * then raises the stored amounts and reports the life points gained. Because that one method both
 * draws and credits, it must run just once per receipt. The visibility check in open keeps a
 * second call from crediting again while the dialog is up.
 */
#include "game/dialogs/social/ModalLayer_m00_2_MailBox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "game/app/MaxValue.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/social/MailItems.h"
#include "game/dialogs/social/SocialRequest.h"
#include "game/dialogs/social/SocialSheet.h"
#include "game/menu/GameMenuLifePointsChecker.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_m00_2_MailBox* ModalLayer_m00_2_MailBox::_instance = nullptr;

ModalLayer_m00_2_MailBox* ModalLayer_m00_2_MailBox::create() {
    return createAutoreleased<ModalLayer_m00_2_MailBox>();
}
ModalLayer_m00_2_MailBox* ModalLayer_m00_2_MailBox::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_m00_2_MailBox::~ModalLayer_m00_2_MailBox() {
    forget(_instance, this);
}

void ModalLayer_m00_2_MailBox::createUI() {
    setName(kName);
    SocialSheet::ensureLoaded();
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
}

ui::ListView* ModalLayer_m00_2_MailBox::getListView() const {
    return dynamic_cast<ui::ListView*>(findUI("PageContainer/Window/ListView"));
}

void ModalLayer_m00_2_MailBox::open(Node* parent, int zOrder, std::vector<MailParams> list) {
    // Without a parent nothing is shown, and nothing is credited either.
    if (isVisible() || !parent) return;
    SocialSheet::ensureLoaded();
    ModalLayer_Base::open(parent, zOrder);
    setListView(list);
    reZOrderForCoinsPanelInMenuScene(getLocalZOrder(), false);
    reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_m00_2_MailBox::setListView(const std::vector<MailParams>& list) {
    // Summed wide and held at what a stored amount can reach, so that large numbers from the
    // server cannot wrap round; a number below 1 brings nothing (it never takes anything away).
    std::int64_t wide[3] = {0, 0, 0};
    const std::string userId = SocialRequest::userId();
    const std::string icon = SocialRequest::iconImageUrl();
    for (const MailParams& p : list) {
        // Life requests bring the player nothing, and a mail marked received has been credited
        // before, so neither may reach the sums.
        if (p.received || p.type == MailParams::Request) continue;
        // The item id is the index into the sums, so ids outside 0 to 2 are dropped. Two mails of
        // 2000000000 coins make 4000000000 here, which 64 bits hold, and the cap below cuts that
        // to what an int can carry.
        if (p.itemId >= 0 && p.itemId < 3 && p.number > 0) wide[p.itemId] += p.number;
        if (p.type == MailParams::Present && p.canReturnPresent)
            SocialRequest::post(Urls::PRESENT,
                                RequestBodies::presentReturned(icon, userId, p.gameUserId));
    }
    int sums[3];
    // The order must match the item ids used as indexes: coins, jewels, life points.
    const int caps[3] = {MaxValue::Coin, MaxValue::Jewel, MaxValue::LifePoint};
    for (int i = 0; i < 3; ++i)
        sums[i] = static_cast<int>(std::min<std::int64_t>(wide[i], caps[i]));

    // Just the drawing depends on the list widget; the crediting further down runs without it too.
    ui::ListView* view = getListView();
    if (view) {
        view->removeAllItems();
        // The dialog is reused, so position and scrolling left over from a shorter receipt are set
        // back before the rows are counted.
        view->setPositionY(kListYThreeRows);
        view->setTouchEnabled(true);
        std::vector<ui::Widget*> rows;
        // This fixes the order of the rows on screen, which differs from the order of the ids.
        for (int item : {MailParams::Jewels, MailParams::Coins, MailParams::LifePoints}) {
            const int sum = sums[item];
            const MailItems::Item* what = MailItems::of(item);
            if (sum <= 0 || !what) continue;
            Node* content = LayoutLoader::createNode(kRowLayout);
            if (!content) continue;
            // The list takes widgets, so the loaded node is wrapped in a layout of the same size;
            // without the size the list could not space the rows.
            ui::Layout* row = ui::Layout::create();
            row->setContentSize(content->getContentSize());
            row->addChild(content);
            PlayText::set(findNodeByPath(content, "Message"), what->receiptText);
            char amount[32];
            std::snprintf(amount, sizeof amount, "×%d", sum);
            PlayText::set(findNodeByPath(content, "AmountOfPresent"), amount);
            if (auto* image = findNodeByPath<ui::ImageView>(content, "PresentIcon")) {
                image->loadTexture(what->icon, ui::TextureResType::Plist);
                image->setScale(what->receiptScale);
            }
            rows.push_back(row);
        }
        view->pushBackCustomItems(rows);
        // Coins and life points without jewels give two rows, so the list moves to -190 and stops
        // scrolling.
        if (rows.size() == 1) {
            view->setTouchEnabled(false);
            view->setPositionY(kListYOneRow);
        } else if (rows.size() == 2) {
            view->setTouchEnabled(false);
            view->setPositionY(kListYTwoRows);
        }
        view->jumpToTop();
    }

    SettingsStore& store = SettingsStore::getInstance();
    // Must be read before the update below, or the difference would come out as 0.
    const int before = store.getIntegerForKey(UserDataKeys::LIFE_POINTS);
    updateUserDataAndPanelsInMenuScene(0, 0, sums[MailParams::Coins], sums[MailParams::Jewels],
                                       sums[MailParams::LifePoints]);
    // The report carries what the count really changed by: at the cap fewer points are added
    // than received, and the server's log must add up to the count it is told. Nothing added,
    // nothing reported.
    const int after = store.getIntegerForKey(UserDataKeys::LIFE_POINTS);
    // If 4 points arrive but the count goes only from 3 to 5, the report says 2 gained and 5 in
    // total.
    if (after - before > 0)
        GameMenuLifePointsChecker::sendLifeChangeRequest(userId, after - before, after, "mailbox");
}

void ModalLayer_m00_2_MailBox::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
