// The exchanges over the real menu against the real stand-in server: life points for jewels
// from the empty-life notice and the life plus button, coins for jewels from the item select
// page's shortage and the coins plus button, with the amounts read from the header, the caps,
// the life report in the server's log and the jewel shop when jewels fall short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"
#include "game/dialogs/ModalLayer_u00_error.h"
#include "game/dialogs/economy/EconomyDialogs.h"
#include "game/dialogs/economy/ModalLayer_l00_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_l01_2_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_l01_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_l03_EmptyLifePoints.h"
#include "game/dialogs/economy/ModalLayer_o00_2_ExchangeJewelsForCoins.h"
#include "game/dialogs/economy/ModalLayer_o00_3_ExchangeJewelsForCoins.h"
#include "game/dialogs/economy/ModalLayer_o00_ExchangeJewelsForCoins.h"
#include "game/dialogs/economy/ModalLayer_o01_ConfirmExchangingJewelsForCoins.h"
#include "game/menu/GameMenuPage_h00_ItemSelect.h"
#include "game/menu/MenuFixture.h"
#include "game/play/PlayText.h"

namespace menutest {
namespace {

using Page = GameScene_Base::MenuPageType;
using From = GameScene_Base::SceneType;
using LifeOffer = ModalLayer_l00_ExchangeJewelsForLifePoints;
using LifeQuestion = ModalLayer_l01_ExchangeJewelsForLifePoints;
using LifeResult = ModalLayer_l01_2_ExchangeJewelsForLifePoints;
using EmptyLife = ModalLayer_l03_EmptyLifePoints;
using CoinsOffers = ModalLayer_o00_ExchangeJewelsForCoins;
using CoinsQuestion = ModalLayer_o00_2_ExchangeJewelsForCoins;
using CoinsResult = ModalLayer_o00_3_ExchangeJewelsForCoins;
using CoinsShort = ModalLayer_o01_ConfirmExchangingJewelsForCoins;
// The jewel shop's shortage notice names its node after its class.
constexpr const char* kJewelsShort = "ModalLayer_p01_ConfirmPurchasingJewels";

class ExchangeDialogsTest : public MenuTest {
  protected:
    // The item select page with the exchanges on its routes (a request for life counted).
    GameMenuScene* itemSelect(int coins, int jewels, int lifePoints = 5) {
        startServer();
        id_ = registerGuest();
        profile(coins, jewels, lifePoints);
        GameMenuSceneRoutes routes;
        EconomyDialogs::fill(routes, [this](engine::Node*, int) { ++requests_; });
        menu_ = openMenu(From::Main, Page::ItemSelect, {}, routes);
        seconds(1);
        return menu_;
    }
    engine::Node* dialog(const char* name) const { return menu_->getUI()->getChildByName(name); }
    bool shown(const char* name) const {
        engine::Node* d = dialog(name);
        return d && d->isVisible();
    }
    engine::Node* part(const char* name, const std::string& path) const {
        engine::Node* d = dialog(name);
        return d ? engine::findNodeByPath(d, "ModalLayer_UI/PageContainer/" + path) : nullptr;
    }
    std::string text(const char* name, const std::string& path) const {
        return PlayText::get(part(name, path));
    }
    // Taps a dialog's button and lets the dialog that follows land.
    void press(const char* name, const std::string& path) {
        tapNode(part(name, path));
        seconds(0.7f);
    }
    void pressPage(const std::string& path) {
        tapNode(menu_->getItemSelectPage()->find(path));
        seconds(0.7f);
    }
    std::string header(const char* panel) {
        const std::string p =
            std::string("GameMenuScene_") + panel + "Panel/GameMenuScene_" + panel + "Number";
        return PlayText::get(menu_->find(p));
    }
    int stored(const char* key) { return store().getIntegerForKey(key); }
    std::string heartLog() {
        return nettest::query(serverDb(),
                              "SELECT heart_count, fluctuation, reason FROM heart_log WHERE "
                              "user_id = " +
                                  id_ + " ORDER BY id");
    }
    engine::Node* coinsRow(int n) {
        auto* list =
            dynamic_cast<engine::ui::ListView*>(part(CoinsOffers::kName, "Window/ListView"));
        if (!list || list->getItems().size() < static_cast<std::size_t>(n)) return nullptr;
        return list->getItems()[static_cast<std::size_t>(n - 1)]->getChildren().front();
    }
    void closeAll(const std::vector<const char*>& names) {
        for (const char* n : names) {
            if (auto* d = dynamic_cast<ModalLayer_Base*>(dialog(n))) d->close();
        }
        seconds(0.5f);
    }

    GameMenuScene* menu_ = nullptr;
    std::string id_;
    int requests_ = 0;
};

TEST_F(ExchangeDialogsTest, LifeOfferAsksWithEnoughJewelsAndOffersTheShopWhenShort) {
    const struct {
        int jewels;
        int chosenJewelItemCost;  // 0: nothing chosen
        const char* headerShows;
        bool asks;
    } cases[] = {
        {5, 0, "5", true},
        {4, 0, "4", false},
        // The item table has no 8-jewel item; the page reads each cost from its cost text.
        {12, 8, "4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jewels);
        GameMenuScene* menu = itemSelect(1000, c.jewels);
        if (c.chosenJewelItemCost) {
            engine::Node* costs = menu->getItemSelectPage()->find("Window/ItemCostsTextsContainer");
            PlayText::set(costs->getChildren()[4], std::to_string(c.chosenJewelItemCost));
            tapNode(menu->getItemSelectPage()->getCheckBox(4));
        }
        EXPECT_EQ(header("jewels"), c.headerShows);
        pressPage("Window/GameMenuScene_lifePointsPlusButton");
        ASSERT_TRUE(shown(LifeOffer::kName));
        EXPECT_EQ(text(LifeOffer::kName, "Window/AmountsText"), "＋5");
        EXPECT_EQ(text(LifeOffer::kName, "Window/CostsText"), "×5");
        press(LifeOffer::kName, "Window/ExchangeButton");
        EXPECT_EQ(shown(LifeQuestion::kName), c.asks);
        EXPECT_EQ(shown(kJewelsShort), !c.asks);
        // The offer stays open beneath either.
        EXPECT_TRUE(shown(LifeOffer::kName));
        EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 102);
        EXPECT_EQ(stored(K::JEWELS), c.jewels);
        TearDown();
        SetUp();
    }
}

TEST_F(ExchangeDialogsTest, EmptyLifeLeadsToTheExchangeWhichAddsUpToTheCapAndReportsIt) {
    GameMenuScene* menu = itemSelect(1000, 20, 0);
    pressPage("BottomButtonSet/GameMenuScene_startButton");
    ASSERT_TRUE(shown(EmptyLife::kName));
    EXPECT_FALSE(menu->isLeavingForPlay());
    // Cancel closes the notice and nothing else.
    press(EmptyLife::kName, "Window/CancelButton");
    EXPECT_FALSE(shown(EmptyLife::kName));
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    pressPage("BottomButtonSet/GameMenuScene_startButton");
    press(EmptyLife::kName, "Window/OKButton");
    EXPECT_FALSE(shown(EmptyLife::kName));
    ASSERT_TRUE(shown(LifeOffer::kName));
    EXPECT_EQ(dialog(LifeOffer::kName)->getLocalZOrder(), 100);

    // The request for life from friends opens above the offer, which stays.
    press(LifeOffer::kName, "Window/RequestButton");
    EXPECT_EQ(requests_, 1);
    EXPECT_TRUE(shown(LifeOffer::kName));

    // Cancel on the question changes nothing and leaves the offer open.
    press(LifeOffer::kName, "Window/ExchangeButton");
    ASSERT_TRUE(shown(LifeQuestion::kName));
    EXPECT_EQ(text(LifeQuestion::kName, "Window/Question"), "ライフ×5に交換しますか？");
    EXPECT_EQ(text(LifeQuestion::kName, "Window/AmountsText"), "×5");
    EXPECT_EQ(text(LifeQuestion::kName, "Window/CostsText"), "×5");
    press(LifeQuestion::kName, "Window/CancelButton");
    EXPECT_FALSE(shown(LifeQuestion::kName));
    EXPECT_TRUE(shown(LifeOffer::kName));
    EXPECT_EQ(stored(K::JEWELS), 20);
    EXPECT_EQ(stored(K::LIFE_POINTS), 0);
    EXPECT_EQ(header("jewels"), "20");

    press(LifeOffer::kName, "Window/ExchangeButton");
    press(LifeQuestion::kName, "Window/OKButton");
    ASSERT_TRUE(shown(LifeResult::kName));
    // The report's small loading screen covers the menu until the server has answered.
    ASSERT_TRUE(settleMenu());
    EXPECT_EQ(text(LifeResult::kName, "Window/Message"), "ライフが×5増加しました。");
    EXPECT_EQ(stored(K::JEWELS), 15);
    EXPECT_EQ(stored(K::LIFE_POINTS), 5);
    EXPECT_EQ(header("jewels"), "15");
    // The header's jewels stay above the dialogs, their plus button dead.
    EXPECT_EQ(menu->find("GameMenuScene_jewelsPanel")->getLocalZOrder(),
              dialog(LifeResult::kName)->getLocalZOrder());
    press(LifeResult::kName, "Window/OKButton");
    EXPECT_FALSE(shown(LifeResult::kName));
    EXPECT_TRUE(shown(LifeOffer::kName));
    EXPECT_EQ(heartLog(), "5|5|exchange");

    // With 997 points the exchange stops at 999 and still takes five jewels; the report says
    // what the count really changed by.
    store().setIntegerForKey(K::LIFE_POINTS, 997);
    store().flush();
    press(LifeOffer::kName, "Window/ExchangeButton");
    press(LifeQuestion::kName, "Window/OKButton");
    ASSERT_TRUE(settleMenu());
    EXPECT_EQ(stored(K::LIFE_POINTS), 999);
    EXPECT_EQ(stored(K::JEWELS), 10);
    EXPECT_EQ(heartLog(), "5|5|exchange\n2|999|exchange");
    press(LifeResult::kName, "Window/OKButton");
    press(LifeOffer::kName, "BottomButtonSet/CloseButton");
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    seconds(0.5f);
    EXPECT_EQ(menu->find("GameMenuScene_jewelsPanel")->getLocalZOrder(), 1);
}

TEST_F(ExchangeDialogsTest, AFailedLifeReportKeepsTheExchangeAndShowsTheError) {
    itemSelect(1000, 20, 0);
    pressPage("Window/GameMenuScene_lifePointsPlusButton");
    press(LifeOffer::kName, "Window/ExchangeButton");
    // The server goes away before the exchange is confirmed.
    server_.stop();
    press(LifeQuestion::kName, "Window/OKButton");
    ASSERT_TRUE(settleMenu());
    EXPECT_EQ(stored(K::LIFE_POINTS), 5);
    EXPECT_EQ(stored(K::JEWELS), 15);
    // The error dialog hangs on the menu scene itself.
    bool error = false;
    for (engine::Node* child : menu_->getChildren()) {
        auto* d = dynamic_cast<ModalLayer_u00_error*>(child);
        error = error || (d && d->isVisible());
    }
    EXPECT_TRUE(error);
}

TEST_F(ExchangeDialogsTest, CoinsRowsAskWithEnoughJewelsAndOfferTheShopWhenShort) {
    GameMenuScene* menu = itemSelect(100, 3);
    // A coin item the player cannot afford offers the exchange; OK leads to the five offers.
    tapNode(menu->getItemSelectPage()->getCheckBox(0));
    seconds(0.7f);
    ASSERT_TRUE(shown(CoinsShort::kName));
    press(CoinsShort::kName, "Window/OKButton");
    EXPECT_FALSE(shown(CoinsShort::kName));
    ASSERT_TRUE(shown(CoinsOffers::kName));
    EXPECT_EQ(dialog(CoinsOffers::kName)->getLocalZOrder(), 100);
    EXPECT_EQ(menu->find("GameMenuScene_coinsPanel")->getLocalZOrder(), 100);
    EXPECT_EQ(menu->find("GameMenuScene_jewelsPanel")->getLocalZOrder(), 100);

    const char* amounts[] = {"×1,000", "×2,300", "×3,600", "×4,900", "×6,200"};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        engine::Node* row = coinsRow(n);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(PlayText::get(engine::findNodeByPath(row, "Amount")), amounts[n - 1]);
        EXPECT_EQ(PlayText::get(engine::findNodeByPath(row, "Costs")), "×" + std::to_string(n));
        tapNode(engine::findNodeByPath(row, "ExchangeButton"));
        seconds(0.7f);
        const bool asks = n <= 3;
        EXPECT_EQ(shown(CoinsQuestion::kName), asks);
        EXPECT_EQ(shown(kJewelsShort), !asks);
        if (asks) {
            EXPECT_EQ(text(CoinsQuestion::kName, "Window/Question"),
                      "コイン×" + std::to_string(1300 * n - 300) + "に交換しますか？");
            EXPECT_EQ(text(CoinsQuestion::kName, "Window/AmountOfJewels"), "×" + std::to_string(n));
            // Cancel changes nothing and leaves the list open.
            press(CoinsQuestion::kName, "Window/CancelButton");
        } else {
            press(kJewelsShort, "Window/CancelButton");
        }
        EXPECT_TRUE(shown(CoinsOffers::kName));
        EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    }
    EXPECT_EQ(stored(K::JEWELS), 3);
    EXPECT_EQ(stored(K::COINS), 100);
    press(CoinsOffers::kName, "BottomButtonSet/CloseButton");
    EXPECT_FALSE(shown(CoinsOffers::kName));
    // The list is emptied on close and built again on the next open.
    EXPECT_EQ(coinsRow(1), nullptr);
}

TEST_F(ExchangeDialogsTest, CoinsExchangeStopsAtTheCapAndStillTakesTheJewels) {
    GameMenuScene* menu = itemSelect(9999000, 12);
    tapNode(menu->find("GameMenuScene_coinsPanel/GameMenuScene_coinsPlusButton"));
    seconds(0.7f);
    ASSERT_TRUE(shown(CoinsOffers::kName));
    tapNode(engine::findNodeByPath(coinsRow(5), "ExchangeButton"));
    seconds(0.7f);
    press(CoinsQuestion::kName, "Window/OKButton");
    EXPECT_FALSE(shown(CoinsQuestion::kName));
    ASSERT_TRUE(shown(CoinsResult::kName));
    EXPECT_EQ(text(CoinsResult::kName, "Window/Message"), "コイン×6200に交換しました。");
    EXPECT_EQ(text(CoinsResult::kName, "Window/AmountOfCoins"), "×6200");
    EXPECT_EQ(stored(K::COINS), 9999999);
    EXPECT_EQ(stored(K::JEWELS), 7);
    EXPECT_EQ(header("coins"), "9,999,999");
    EXPECT_EQ(header("jewels"), "7");
    press(CoinsResult::kName, "Window/OKButton");
    EXPECT_TRUE(shown(CoinsOffers::kName));
    closeAll({CoinsOffers::kName});
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    // No report of coins or jewels goes to the server.
    EXPECT_EQ(heartLog(), "");
}

}  // namespace
}  // namespace menutest
