/*
 * Carries out the exchange of jewels for life points as part of showing its result. The
 * four-argument open() writes the texts, shows the dialog through the two-argument one and then
 * runs exchange(), which changes the stored values and reports the difference. The two-argument
 * open() on its own only shows the dialog and exchanges nothing. OK merely closes, as the work is
 * done by then.
 */
#include "game/dialogs/economy/ModalLayer_l01_2_ExchangeJewelsForLifePoints.h"

#include <cstdio>

#include "engine/io/SettingsStore.h"
#include "game/app/UserDataKeys.h"
#include "game/menu/GameMenuLifePointsChecker.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_l01_2_ExchangeJewelsForLifePoints*
    ModalLayer_l01_2_ExchangeJewelsForLifePoints::_instance = nullptr;

ModalLayer_l01_2_ExchangeJewelsForLifePoints*
ModalLayer_l01_2_ExchangeJewelsForLifePoints::create() {
    return createAutoreleased<ModalLayer_l01_2_ExchangeJewelsForLifePoints>();
}
ModalLayer_l01_2_ExchangeJewelsForLifePoints*
ModalLayer_l01_2_ExchangeJewelsForLifePoints::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_l01_2_ExchangeJewelsForLifePoints::~ModalLayer_l01_2_ExchangeJewelsForLifePoints() {
    forget(_instance, this);
}

void ModalLayer_l01_2_ExchangeJewelsForLifePoints::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/Window/OKButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); });
}

void ModalLayer_l01_2_ExchangeJewelsForLifePoints::open(Node* parent, int zOrder) {
    // Taken before the base call so that a repeated open leaves the jewels panel where it is.
    const bool wasVisible = isVisible();
    ModalLayer_Base::open(parent, zOrder);
    if (!wasVisible) reZOrderForJewelsPanelInMenuScene(getLocalZOrder(), false);
}

void ModalLayer_l01_2_ExchangeJewelsForLifePoints::open(Node* parent, int zOrder, int amountsIn,
                                                        int costsIn) {
    // A result still on screen has made its exchange already; it is not made twice.
    if (isVisible() || !parent) return;
    // Stored before exchange() runs, since that method takes its figures from these members and
    // not from parameters.
    amounts = amountsIn;
    costs = costsIn;
    char text[96];
    std::snprintf(text, sizeof text, "×%d", amounts);
    PlayText::set(findUI("PageContainer/Window/AmountsText"), text);
    std::snprintf(text, sizeof text, "ライフが×%d増加しました。", amounts);
    PlayText::set(findUI("PageContainer/Window/Message"), text);
    // Picks the two-argument overload, which shows the dialog. From then on the visibility test
    // above turns away a second call.
    open(parent, zOrder);
    exchange();
}

void ModalLayer_l01_2_ExchangeJewelsForLifePoints::exchange() {
    SettingsStore& store = SettingsStore::getInstance();
    // Has to be read before the update, or the difference reported below would come out as zero.
    const int before = store.getIntegerForKey(UserDataKeys::LIFE_POINTS);
    // The fourth argument changes the jewels and the fifth the life points: the offer of 5 for 5
    // passes -5 and 5. Should the stored count go from 7 to 10, the report then carries a change
    // of 3 and a count of 10.
    updateUserDataAndPanelsInMenuScene(0, 0, 0, -costs, amounts);
    const int after = store.getIntegerForKey(UserDataKeys::LIFE_POINTS);
    // The report carries what the count really changed by: at the cap fewer points are added
    // than offered, and the server's log must add up to the count it is told.
    GameMenuLifePointsChecker::sendLifeChangeRequest(store.getStringForKey(UserDataKeys::USER_ID),
                                                     after - before, after, kReason);
}

void ModalLayer_l01_2_ExchangeJewelsForLifePoints::touchEvent_OKButton(Ref*,
                                                                       ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
