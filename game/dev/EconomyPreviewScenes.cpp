// Development scenes for looking at the exchanges over the menu (`quorvel --start
// dialog-life-offer` and so on): the item select page with items chosen, then the dialog
// opened the way the menu opens it, and a follow-up reached by its button's handler.
#include <functional>

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/app/UserDataKeys.h"
#include "game/dev/SceneRegistry.h"
#include "game/dialogs/economy/ModalLayer_l00_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_l01_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_o00_2_ExchangeJewelsForCoins.h"
#include "game/dialogs/economy/ModalLayer_o00_ExchangeJewelsForCoins.h"
#include "game/menu/GameMenuPage_h00_ItemSelect.h"
#include "game/menu/GameMenuScene.h"

namespace {

constexpr float kOpenDelay = 1.5f;
// Shared by the repeating check and the one-shot that follows it in itemsThen; timers started from
// inside a step use other keys.
constexpr const char* kKey = "EconomyPreview";
// The scenes call the buttons' handlers directly with this event, as at the end of a tap, and with
// no sender.
constexpr auto kEnded = engine::ui::TouchEventType::Ended;

using Step = std::function<void(GameMenuScene&)>;

// The item select page, then the step once the page has settled.
engine::Scene* itemsThen(const AppRoutes& routes, Step step) {
    engine::Scene* scene = SceneRegistry::instance().create("menu-items", routes);
    if (!scene || scene->getChildren().empty()) return scene;
    // The menu layer is expected to be the scene's first child. Without it the scene is returned
    // as it is and no dialog opens.
    auto* menu = dynamic_cast<GameMenuScene*>(scene->getChildren().front());
    if (!menu) return scene;
    // How long loading takes is not known beforehand, so the page is checked every frame rather
    // than after a fixed delay.
    menu->schedule(
        [menu, step = std::move(step)](float) {
            GameMenuPage_h00_ItemSelect* page = menu->getItemSelectPage();
            // The page has to exist, be showing, and be clear of the full-screen loading cover
            // before the delay starts to count.
            if (!page || !page->isVisible() || !menu->isLoadingFullScreenOutDone()) return;
            // The check must come off before the one-shot goes on: both use the same key, and a
            // check left running would book the step again on each frame.
            menu->unschedule(kKey);
            menu->scheduleOnce([menu, step](float) { step(*menu); }, kOpenDelay, kKey);
        },
        kKey);
    return scene;
}

// Goes through the menu's own route, so the later steps find the dialog set up as in the game.
void lifeOffer(GameMenuScene& menu) {
    menu.openDialog(menu.getRoutes().exchangeJewelsForLifePoints);
}

void coinsOffers(GameMenuScene& menu) {
    menu.openDialog(menu.getRoutes().exchangeJewelsForCoins);
}

// The zero is written after the menu scene is created, replacing whatever creation left under that
// key, and before the check in itemsThen can open the dialog. It goes into the real settings
// store, so it is still there after the preview.
const SceneRegistration kEmptyLife("dialog-empty-life", [](const AppRoutes& routes) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    engine::Scene* scene = itemsThen(routes, [](GameMenuScene& menu) { menu.emptyLifePoints(); });
    // No point left: the page's flowers are gone and the timer counts down.
    store.setIntegerForKey(UserDataKeys::LIFE_POINTS, 0);
    store.flush();
    return scene;
});

const SceneRegistration kLifeOffer("dialog-life-offer", [](const AppRoutes& routes) {
    return itemsThen(routes, lifeOffer);
});

// Stops at the question: the offer opens first, and its exchange button is pressed one delay
// later.
const SceneRegistration kLifeQuestion("dialog-life-question", [](const AppRoutes& routes) {
    return itemsThen(routes, [](GameMenuScene& menu) {
        lifeOffer(menu);
        // Booked while the callback under kKey is still running, so it has a key of its own.
        menu.scheduleOnce(
            [](float) {
                ModalLayer_l00_ExchangeJewelsForLifePoints::getInstance()
                    ->touchEvent_exchangeButton(nullptr, kEnded);
            },
            kOpenDelay, "EconomyPreview_next");
    });
});

// Counted from the moment the page has settled, the offer opens at 1.5 s, its exchange button is
// pressed at 3.0 s and the question's OK button at 4.5 s.
const SceneRegistration kLifeResult("dialog-life-result", [](const AppRoutes& routes) {
    return itemsThen(routes, [](GameMenuScene& menu) {
        lifeOffer(menu);
        menu.scheduleOnce(
            [&menu](float) {
                ModalLayer_l00_ExchangeJewelsForLifePoints::getInstance()
                    ->touchEvent_exchangeButton(nullptr, kEnded);
                // Booked only once the exchange button has been pressed, so that the question has
                // a full delay to come up before its OK button is used.
                menu.scheduleOnce(
                    [](float) {
                        ModalLayer_l01_ExchangeJewelsForLifePoints::getInstance()
                            ->touchEvent_OKButton(nullptr, kEnded);
                    },
                    kOpenDelay, "EconomyPreview_ok");
            },
            kOpenDelay, "EconomyPreview_next");
    });
});

const SceneRegistration kCoinsOffers("dialog-coins-offers", [](const AppRoutes& routes) {
    return itemsThen(routes, coinsOffers);
});

// Opens the confirming dialog straight from its route, without going through the list of offers.
const SceneRegistration kCoinsShort("dialog-coins-short", [](const AppRoutes& routes) {
    return itemsThen(routes, [](GameMenuScene& menu) {
        menu.openDialog(menu.getRoutes().confirmExchangingJewelsForCoins);
    });
});

// The third offer asked and then confirmed: the question, then the result.
void coinsRow(GameMenuScene& menu, bool confirm) {
    coinsOffers(menu);
    menu.scheduleOnce(
        [&menu, confirm](float) {
            const int row = 3;
            // Rows count from 1, so 3 is the third offer. The amounts are looked up from the same
            // row, which keeps the two arguments in step.
            ModalLayer_o00_ExchangeJewelsForCoins::getInstance()->touchEvent_exchangeButton(
                nullptr, kEnded, ModalLayer_o00_ExchangeJewelsForCoins::amountsOfRow(row), row);
            // Without confirm the scene stays on the question and nothing presses OK.
            if (!confirm) return;
            menu.scheduleOnce(
                [](float) {
                    ModalLayer_o00_2_ExchangeJewelsForCoins::getInstance()->touchEvent_OKButton(
                        nullptr, kEnded);
                },
                kOpenDelay, "EconomyPreview_ok");
        },
        kOpenDelay, "EconomyPreview_next");
}

const SceneRegistration kCoinsQuestion("dialog-coins-question", [](const AppRoutes& routes) {
    return itemsThen(routes, [](GameMenuScene& menu) { coinsRow(menu, false); });
});

const SceneRegistration kCoinsResult("dialog-coins-result", [](const AppRoutes& routes) {
    return itemsThen(routes, [](GameMenuScene& menu) { coinsRow(menu, true); });
});

}  // namespace
