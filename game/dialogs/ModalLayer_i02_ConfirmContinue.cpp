/*
 * Runs the offer to buy more play time with the jewels kept in the settings store. Accepting takes
 * the price from the stored count and extends the play, or, when the count is too low, opens the
 * prompt that leads to the shop; cancelling tells the play it is not extended. Both answers find
 * the play by walking up from the layer's parent, then close the dialog. After another dialog is
 * opened from here, a per-frame check compares the shared depth counter with this layer's depth
 * and re-reads the jewels once that dialog is gone.
 */
#include "game/dialogs/ModalLayer_i02_ConfirmContinue.h"

#include <cstdio>
#include <string>

#include "engine/io/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/GameConfig.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/ModalLayer_p00_PurchaseJewels.h"
#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"
#include "game/dialogs/social/ModalLayer_m00_MailBox.h"
#include "game/play/GameMainScene.h"

using namespace engine;

ModalLayer_i02_ConfirmContinue* ModalLayer_i02_ConfirmContinue::_instance = nullptr;

namespace {

// Takes either kind of text node. A null node fails both casts, so it is passed over and nothing
// changes.
void setText(Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<ui::Text*>(node))
        t->setString(text);
    else if (auto* b = dynamic_cast<ui::TextBMFont*>(node))
        b->setString(text);
}

// The format must hold one %d and no other conversion: value 5 in "×%dで" gives "×5で". The buffer
// keeps at most 63 bytes of text, and snprintf cuts off what goes beyond.
std::string formatted(const char* format, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

ModalLayer_i02_ConfirmContinue* ModalLayer_i02_ConfirmContinue::create() {
    return createAutoreleased<ModalLayer_i02_ConfirmContinue>();
}
ModalLayer_i02_ConfirmContinue* ModalLayer_i02_ConfirmContinue::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_i02_ConfirmContinue::~ModalLayer_i02_ConfirmContinue() {
    forget(_instance, this);
}

void ModalLayer_i02_ConfirmContinue::createUI() {
    setName("ModalLayer_i02_ConfirmContinue");
    if (!loadLayout("ModalLayer_i02_ConfirmContinue")) return;
    setupButton("PageContainer/Window/ExtendButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_extendButton(s, t); });
    setupButton("PageContainer/Window/CancelButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); });
    setupButton("PageContainer/Window/MailBoxButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_mailBoxButton(s, t); });
    setupButton("PageContainer/Window/JewelsPanel/JewelsPlusButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_jewelsPlusButton(s, t); });
    showJewels();
    setText(findUI("PageContainer/Window/ConstText"),
            formatted("×%dで", GameConfig::continueCosts));
    // The cast drops a fraction, so 10.5 would show as 10.
    setText(findUI("PageContainer/Window/AmountsText"),
            formatted("%d秒", static_cast<int>(GameConfig::continueAmounts)));
}

void ModalLayer_i02_ConfirmContinue::showJewels() {
    const int jewels = SettingsStore::getInstance().getIntegerForKey(UserDataKeys::JEWELS);
    setText(findUI("PageContainer/Window/JewelsPanel/JewelsNumber"), std::to_string(jewels));
}

void ModalLayer_i02_ConfirmContinue::touchEvent_extendButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    SettingsStore& store = SettingsStore::getInstance();
    const int jewels = store.getIntegerForKey(UserDataKeys::JEWELS);
    // A count equal to the price is enough: at a price of 5, 5 jewels pay and leave 0, while 4
    // open the prompt.
    if (jewels < GameConfig::continueCosts) {
        openModalLayer_p01_ConfirmPurchasingJewels();
        startRefresh();
        return;
    }
    // Spent on the device only; the server hears of jewels through the next login.
    store.setIntegerForKey(UserDataKeys::JEWELS, jewels - GameConfig::continueCosts);
    store.flush();
    if (auto* play = owningScene<GameMainScene>()) play->gameExtend();
    close();
}

void ModalLayer_i02_ConfirmContinue::touchEvent_cancelButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    if (auto* play = owningScene<GameMainScene>()) play->gameDontExtend();
    close();
}

void ModalLayer_i02_ConfirmContinue::touchEvent_jewelsPlusButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    openModalLayer_p00_PurchaseJewels();
    startRefresh();
}

void ModalLayer_i02_ConfirmContinue::touchEvent_mailBoxButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    openModalLayer_m00_MailBox();
    startRefresh();
}

void ModalLayer_i02_ConfirmContinue::openModalLayer_p00_PurchaseJewels() {
    ModalLayer_p00_PurchaseJewels::getInstance()->open(getParent(), zOrderCounts());
}

void ModalLayer_i02_ConfirmContinue::openModalLayer_p01_ConfirmPurchasingJewels() {
    ModalLayer_p01_ConfirmPurchasingJewels::getInstance()->open(getParent(), zOrderCounts());
}

void ModalLayer_i02_ConfirmContinue::openModalLayer_m00_MailBox() {
    ModalLayer_m00_MailBox::getInstance()->open(getParent(), zOrderCounts());
}

// Called after the other dialog's open, which has raised the depth counter by then. If the counter
// has not risen, the next update refreshes and stops at once.
void ModalLayer_i02_ConfirmContinue::startRefresh() {
    refreshPending_ = true;
    scheduleUpdate();
}

void ModalLayer_i02_ConfirmContinue::update(float) {
    // This dialog at depth 100 leaves the counter at 101. A shop opened above it takes 101 and
    // raises the counter to 102, so the check waits; its close brings back 101, and the jewels are
    // read once.
    if (getLocalZOrder() + 1 != zOrderCounts()) return;
    showJewels();
    refreshPending_ = false;
    unscheduleUpdate();
}
