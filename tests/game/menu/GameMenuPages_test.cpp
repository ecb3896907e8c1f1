// The menu's pages on the real frame: the page frame's animations and dead controls, the item
// select page's choices against the header, the score page's number forms and bees, and the
// ranking page against the real stand-in server and "save.db".
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"
#include "game/menu/GameMenuPage_g00_Ranking.h"
#include "game/menu/GameMenuPage_h00_ItemSelect.h"
#include "game/menu/GameMenuPage_i06_Score.h"
#include "game/menu/MenuFixture.h"
#include "game/play/PlayText.h"

namespace menutest {
namespace {

using Page = GameScene_Base::MenuPageType;
using From = GameScene_Base::SceneType;

// These tests open the real menu on a pinned clock, tap its controls as a player would and read
// the results back from the node tree as displayed text, colours and visibility. Each test writes
// the profile, and where needed the stored user and the local tables, before openMenu, so that the
// menu starts from that state. Taps take effect at once, while page moves and bees need frames, so
// the tests advance time between steps. Routes filled with small recording lambdas stand in for
// the dialog openers. Only the new-week test starts a server; it waits for the replies before it
// looks at the rows.
class MenuPagesTest : public MenuTest {
  protected:
    // The header text is returned as displayed, with its thousands separators, so callers compare
    // with "1,500" and not with 1500.
    std::string coins(GameMenuScene* m) {
        return PlayText::get(m->find("GameMenuScene_coinsPanel/GameMenuScene_coinsNumber"));
    }
    std::string jewels(GameMenuScene* m) {
        return PlayText::get(m->find("GameMenuScene_jewelsPanel/GameMenuScene_jewelsNumber"));
    }
    // Alpha is dropped so that the result compares directly with GameMenuScene::kRed and kBrown. A
    // missing or differently typed node yields a default colour instead of a crash.
    engine::Color3B coinsColor(GameMenuScene* m) {
        auto* t = dynamic_cast<engine::ui::Text*>(
            m->find("GameMenuScene_coinsPanel/GameMenuScene_coinsNumber"));
        if (!t) return {};
        const engine::Color4B c = t->getRenderer()->getTextColor();
        return {c.r, c.g, c.b};
    }
    // A tap toggles: choosing an item a second time takes it off again, which the item test uses
    // for items 0 and 2.
    void choose(GameMenuScene* m, int item) { tapNode(m->getItemSelectPage()->getCheckBox(item)); }
    // This asks the page's own record of the choice, not the check box's mark. The two are
    // separate, so a refused choice has to be checked in both.
    bool chosen(GameMenuScene* m, int item) {
        return m->getItemSelectPage()->getItemSelectedState()[static_cast<std::size_t>(item)];
    }
    std::string description(GameMenuScene* m) {
        return PlayText::get(m->getItemSelectPage()->find("Window/GameMenuScene_itemDescription"));
    }
    // The local time of kNow's calendar day at h:m.
    static std::int64_t todayAt(int h, int m, int dayOffset = 0) {
        std::time_t t = kNow;
        std::tm local{};
        localtime_r(&t, &local);
        // The day may leave the month's range here; mktime normalises it. On the 1st, an offset of
        // -1 gives day 0, which becomes the last day of the previous month.
        local.tm_mday += dayOffset;
        local.tm_hour = h;
        local.tm_min = m;
        local.tm_sec = 0;
        // -1 lets mktime work out daylight saving for the resulting day. Keeping the flag of kNow
        // could shift the result by an hour when the offset crosses a clock change.
        local.tm_isdst = -1;
        return std::mktime(&local);
    }
    // A list item is a wrapper widget whose first child is the row itself, so an item without
    // children would break front(). The pointers are borrowed from the list; take them after it
    // has been filled.
    std::vector<engine::Node*> rows(GameMenuScene* m) {
        std::vector<engine::Node*> out;
        for (engine::ui::Widget* w : m->getRankingPage()->getListView()->getItems())
            out.push_back(w->getChildren().front());
        return out;
    }
    static std::string rowText(engine::Node* row, const char* name) {
        return PlayText::get(engine::findNodeByPath(row, name));
    }
    // A missing node and a hidden one both give false, so a negative check does not prove that the
    // node exists.
    static bool shown(engine::Node* row, const char* name) {
        engine::Node* n = engine::findNodeByPath(row, name);
        return n && n->isVisible();
    }
};

TEST_F(MenuPagesTest, ControlsReactOnlyOnceTheWindowHasMovedIn) {
    profile(1000, 50);
    GameMenuScene* menu = openMenu(From::Title, Page::Ranking);
    // The first page is in place at once and reacts at once.
    tapNode(menu->getRankingPage()->find("BottomButtonSet/GameMenuScene_playButton"));
    // The present page changes with the tap itself, before the incoming page has finished its
    // move.
    EXPECT_EQ(menu->getPresentPage(), menu->getItemSelectPage());
    // The item select page drops in over 0.7 s: its return button is dead until then.
    engine::Node* back =
        menu->getItemSelectPage()->find("BottomButtonSet/GameMenuScene_returnButton");
    seconds(0.5f);
    tapNode(back);
    EXPECT_EQ(menu->getPresentPage(), menu->getItemSelectPage());
    // 0.5 s and 0.3 s add up to 0.8 s, just past the 0.7 s drop, so the same tap now works.
    seconds(0.3f);
    tapNode(back);
    EXPECT_EQ(menu->getPresentPage(), menu->getRankingPage());
    // The page being left gets 0.8 s to move out before it has to be hidden.
    seconds(0.8f);
    EXPECT_FALSE(menu->getItemSelectPage()->isVisible());
    // Entering a visible page again and leaving a hidden one change nothing.
    menu->getRankingPage()->inAction(1);
    // A repeated entry must not put the page back into the phase in which its controls are dead.
    EXPECT_TRUE(menu->getRankingPage()->isEnabled());
    menu->getItemSelectPage()->outAction();
    EXPECT_FALSE(menu->getItemSelectPage()->isVisible());
}

TEST_F(MenuPagesTest, ItemChoicesCountAgainstTheHeaderAndOfferTheShopsWhenShort) {
    // The amounts are picked to run short: 1500 - 600 - 800 leaves 100 coins, too few for item 3
    // at 600, and 7 - 5 leaves 2 jewels, too few for item 6 at 10.
    profile(1500, 7);
    std::vector<std::string> log;
    GameMenuSceneRoutes routes;
    // The route only records the call, so the coin shop does not open over the page and the
    // following taps still reach the check boxes.
    routes.confirmExchangingJewelsForCoins = [&](engine::Node*, int) { log.push_back("coins"); };
    GameMenuScene* menu = openMenu(From::Main, Page::ItemSelect, {}, routes);
    EXPECT_EQ(description(menu), "使用するアイテムを選んでね！");
    choose(menu, 0);
    EXPECT_EQ(coins(menu), "900");
    // The number is red while chosen items reduce it, and brown when it shows the full amount.
    EXPECT_EQ(coinsColor(menu), GameMenuScene::kRed);
    EXPECT_EQ(description(menu), "スコア3%UP");
    choose(menu, 2);
    EXPECT_EQ(coins(menu), "100");
    choose(menu, 3);
    EXPECT_EQ(log, std::vector<std::string>{"coins"});
    // A refused choice must leave no trace: neither the page's record nor the box's mark is set,
    // and the header keeps its 100 coins.
    EXPECT_FALSE(chosen(menu, 3));
    EXPECT_FALSE(menu->getItemSelectPage()->getCheckBox(3)->isSelected());
    EXPECT_EQ(coins(menu), "100");

    // Switching away shows the full amounts, coming back the reduced ones.
    choose(menu, 4);
    // Item 4 costs jewels: 7 - 5 = 2, and the coins are not touched.
    EXPECT_EQ(jewels(menu), "2");
    menu->switchPages(Page::Ranking);
    EXPECT_EQ(coins(menu), "1,500");
    EXPECT_EQ(jewels(menu), "7");
    EXPECT_EQ(coinsColor(menu), GameMenuScene::kBrown);
    seconds(1);
    // The choices outlive the switch, so the header goes back to 1500 - 1400 = 100 coins and 7 - 5
    // = 2 jewels.
    menu->switchPages(Page::ItemSelect);
    EXPECT_EQ(coins(menu), "100");
    EXPECT_EQ(jewels(menu), "2");
    seconds(1);

    // 2 jewels left: item 6 (10 jewels) offers the jewel shop.
    choose(menu, 6);
    EXPECT_FALSE(chosen(menu, 6));
    // No route is set for the jewel shop in this test; the page opens the real dialog, which is
    // therefore checked through its instance.
    EXPECT_TRUE(ModalLayer_p01_ConfirmPurchasingJewels::getInstance()->isVisible());
    ModalLayer_p01_ConfirmPurchasingJewels::getInstance()->close();
    seconds(1);

    // Unchoosing every coin item turns the number brown at the full amount.
    choose(menu, 0);
    choose(menu, 2);
    EXPECT_EQ(coins(menu), "1,500");
    EXPECT_EQ(coinsColor(menu), GameMenuScene::kBrown);
    // Taking an item off brings the prompt back even though item 4 is still chosen, as the jewel
    // cost of 5 below shows.
    EXPECT_EQ(description(menu), "使用するアイテムを選んでね！");
    EXPECT_EQ(menu->getItemSelectPage()->getPresentCoinsCosts(), 0);
    EXPECT_EQ(menu->getItemSelectPage()->getPresentJewelsCosts(), 5);

    choose(menu, 1);
    EXPECT_EQ(description(menu), "経験値？%UP");
    // The cost texts and icons follow the item table.
    engine::Node* costs = menu->getItemSelectPage()->find("Window/ItemCostsTextsContainer");
    // The order is that of the item numbers, so entries 0, 2, 4 and 6 are the 600, 800, 5 and 10
    // used in the sums above.
    const char* expected[] = {"600", "400", "800", "600", "5", "5", "10", "10"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(PlayText::get(costs->getChildren()[static_cast<std::size_t>(i)]), expected[i]);
    auto* icon = dynamic_cast<engine::ui::ImageView*>(menu->getItemSelectPage()->find(
        "Window/ItemCostsBasesContainer/GameMenuScene_itemCostsBase_6/Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureName(), "GameMenuScene_jewelIcon.png");
}

TEST_F(MenuPagesTest, ScorePageNumberFormsAndBees) {
    profile(1000, 50);
    GameScoreData record;
    record.setFinalScore(1234567);
    record.setLevelBonusPercent(3);
    // 1005 checks the zeros inside a group: the form must be "1,005", not "1,5".
    record.setLevelBonusScore(1005);
    record.setItemBonusPercent(13);
    // A negative score checks that the minus sign stays in front and does not count as a digit in
    // the grouping.
    record.setItemBonusScore(-1234);
    record.setExperiencePoints(150);
    // Zero still gets the full-width plus sign, as "＋0".
    record.setGameCoinsNumber(0);
    record.setHighScoreInThisWeek(999);
    record.setHighScoreInThePast(1000000);
    GameMenuScene* menu = openMenu(From::Main, Page::Score, record);
    GameMenuPage_i06_Score* page = menu->getScorePage();
    // Experience and coins are shown as gains with a full-width plus; scores have separators only,
    // and percentages are bare numbers. 999 and 1000000 cover a number without a separator and one
    // with two.
    const std::pair<const char*, const char*> expected[] = {
        {"GameMenuScene_finalScore", "1,234,567"},
        {"GameMenuScene_levelBonusPercent", "3"},
        {"GameMenuScene_levelBonusScore", "1,005"},
        {"GameMenuScene_itemBonusPercent", "13"},
        {"GameMenuScene_itemBonusScore", "-1,234"},
        {"GameMenuScene_experiencePoints", "＋150"},
        {"GameMenuScene_coinsNumber", "＋0"},
        {"GameMenuScene_highScoreInThisWeek", "999"},
        {"GameMenuScene_highScoreInThePast", "1,000,000"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(PlayText::get(page->find(std::string("Window/") + name)), text) << name;
    EXPECT_EQ(menu->getPresentPage(), page);

    // Close leads to the ranking page.
    tapNode(page->find("BottomButtonSet/GameMenuScene_closeButton"));
    EXPECT_EQ(menu->getPresentPage(), menu->getRankingPage());
}

TEST_F(MenuPagesTest, BeesSetOutFourTenthsOfASecondApart) {
    profile(1000, 50);
    GameMenuScene* menu = openMenu(From::Main, Page::ItemSelect);
    // A fresh page: its bees start when it is built.
    GameMenuPage_i06_Score* page = GameMenuPage_i06_Score::createWithMenuScene(menu);
    // The page has to hang in the running menu for its bees to be animated by the frames below.
    menu->addChild(page);
    engine::Node* holders = page->find("Window/GameMenuScene_window_BG/BeesContainer");
    ASSERT_NE(holders, nullptr);
    // Each of the three holders carries its bee as first child; the count is asserted before the
    // lambda relies on them.
    ASSERT_EQ(holders->getChildrenCount(), 3u);
    auto visibleBees = [&] {
        int n = 0;
        for (engine::Node* h : holders->getChildren()) n += h->getChildren().front()->isVisible();
        return n;
    };
    // One frame sets the first bee off. The others follow at about 0.4 s and 0.8 s, so the count
    // goes 1, 2, 3.
    frame();
    EXPECT_EQ(visibleBees(), 1);
    seconds(0.4f);
    EXPECT_EQ(visibleBees(), 2);
    seconds(0.4f);
    EXPECT_EQ(visibleBees(), 3);
}

TEST_F(MenuPagesTest, GuestRanksAloneWithACrownAndNoPresentButton) {
    profile(1000, 50);
    store().setStringForKey(K::USER_ID, "100042");
    store().setIntegerForKey(K::WEEKLY_HIGH_SCROE, 980);
    store().setBoolForKey(K::IS_PL_USER, false);
    store().flush();
    // The local guest row carries the same id as USER_ID, while the score of 980 shown later comes
    // from the stored weekly high score.
    LocalDatabase::writeGuest({"dummyPLID", "100042", "ゲスト", "defaultProfile.png"});
    // No server: a guest's ranking is local.
    Urls::setApiRoot("http://127.0.0.1:9/common/api/");
    GameMenuScene* menu = openMenu(From::Title, Page::Ranking);
    // No loading screen means that no request is under way; one sent to this root would get no
    // reply.
    EXPECT_EQ(menu->getLoadingMiniScreenCount(), 0);
    EXPECT_TRUE(GameConst::restartFlag);
    auto list = rows(menu);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(rowText(list[0], "UserRank"), "1");
    EXPECT_EQ(rowText(list[0], "UserName"), "ゲスト");
    EXPECT_EQ(rowText(list[0], "UserScore"), "980");
    EXPECT_TRUE(shown(list[0], "RankIcon"));
    // The player's own row offers no present at all, so both the active and the disabled form of
    // the button are absent.
    EXPECT_FALSE(shown(list[0], "LifePointsButton"));
    EXPECT_FALSE(shown(list[0], "LifePointsButton_disabled"));
    EXPECT_EQ(store().getIntegerForKey(K::SELF_RANKING), 1);
    EXPECT_EQ(PlayText::get(menu->getRankingPage()->find("Window/LimitTime")), "毎週月曜0時頃更新");
}

TEST_F(MenuPagesTest, RowsShowCrownsScoresAndPresentsByLocalMidnight) {
    profile(1000, 50);
    // This id matches the third row below, which makes that row the player's own.
    store().setStringForKey(K::USER_ID, "100");
    store().setBoolForKey(K::IS_PL_USER, false);
    store().flush();
    GameMenuScene* menu = openMenu(From::Title, Page::Ranking);
    // The fifth value of a row is the time of the last present to that player, with 0 for none so
    // far.
    std::vector<LocalDatabase::RankingListRow> list = {
        {"101", "A", "", 1234567, static_cast<int>(todayAt(23, 0, -1)), "pl_a"},
        {"102", "B", "", 5000, static_cast<int>(todayAt(0, 30)), "pl_b"},
        {"100", "わたし", "", 3000, 0, "pl_me"},
        {"103", "D", "", 980, 0, "pl_d"},
    };
    // Just after 00:30 today.
    at(todayAt(0, 31) - kNow);
    // The rows are read straight after this call without a frame in between, so the clock must
    // already stand at 00:31.
    menu->getRankingPage()->setListView(list);
    auto r = rows(menu);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(rowText(r[0], "UserScore"), "1,234,567");
    EXPECT_EQ(rowText(r[3], "UserScore"), "980");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rowText(r[static_cast<std::size_t>(i)], "UserRank"), std::to_string(i + 1));
        // Only the first three ranks have a crown; with i counted from 0, the fourth row fails i <
        // 3.
        EXPECT_EQ(shown(r[static_cast<std::size_t>(i)], "RankIcon"), i < 3) << i;
    }
    auto* crown = dynamic_cast<engine::ui::ImageView*>(engine::findNodeByPath(r[1], "RankIcon"));
    EXPECT_EQ(crown->getTextureName(), "GameMenuScene_crown2.png");
    // Presented yesterday 23:00: again from today 00:00. Presented today 00:30: not before
    // tomorrow.
    EXPECT_TRUE(shown(r[0], "LifePointsButton"));
    // The calendar day decides, not the hours passed: row A's present is 91 minutes old and
    // allowed again, while row B's is one minute old and blocked until midnight.
    EXPECT_FALSE(shown(r[1], "LifePointsButton"));
    EXPECT_TRUE(shown(r[1], "LifePointsButton_disabled"));
    EXPECT_FALSE(shown(r[2], "LifePointsButton"));
    EXPECT_FALSE(shown(r[2], "LifePointsButton_disabled"));
    EXPECT_TRUE(shown(r[3], "LifePointsButton"));
    EXPECT_EQ(store().getIntegerForKey(K::SELF_RANKING), 3);
    // The avatar holder has its placeholder layer.
    EXPECT_EQ(engine::findNodeByPath(r[0], "ThumbnailBase/ImageContainer")->getChildrenCount(), 1u);
}

TEST_F(MenuPagesTest, ANewWeekOnTheServerRaisesLastWeeksResult) {
    // The demo player has no play this week on the server: its "my_ranking_score" is null.
    startServer(true);
    // The two runs differ only in the locally stored weekly score: 3200 stands for a week that was
    // played, 0 for one without a result to show.
    for (int weekly : {3200, 0}) {
        SCOPED_TRACE(weekly);
        profile(1000, 50);
        store().setStringForKey(K::USER_ID, "100001");
        store().setBoolForKey(K::IS_PL_USER, true);
        store().setIntegerForKey(K::WEEKLY_HIGH_SCROE, weekly);
        store().setIntegerForKey(K::SELF_RANKING, 2);
        store().flush();
        // The local tables are emptied before the contacts are written, so that nothing from the
        // first run reaches the second.
        LocalDatabase::reset();
        LocalDatabase::writeContacts({"pl_hana", "100001", "はな", ""},
                                     {{"pl_kuma", "100003", "くまきち", ""}});
        LocalDatabase::markInstalled({"pl_kuma"});
        // The first run ends with this flag lowered, so it has to be raised again for each run.
        GameConst::restartFlag = true;
        std::vector<Replies::RankingRow> result;
        int opened = 0;
        GameMenuSceneRoutes routes;
        routes.resultOfLastWeeklyRanking = [&](engine::Node*, int,
                                               const std::vector<Replies::RankingRow>& r) {
            // The rows come in by reference, so they are copied to be examined after the call.
            result = r;
            ++opened;
        };
        GameMenuScene* menu = openMenu(From::Title, Page::Ranking, {}, routes);
        ASSERT_TRUE(settleMenu());
        // This frame between the two waits gives the menu the chance to act on the first replies;
        // the second wait covers requests that follow from them.
        frame();
        ASSERT_TRUE(settleMenu());
        frame();
        EXPECT_FALSE(GameConst::restartFlag);
        // The server's missing score for this week replaces the stored one, so 3200 drops to 0 and
        // the player's row shows "0".
        EXPECT_EQ(store().getIntegerForKey(K::WEEKLY_HIGH_SCROE), 0);
        auto r = rows(menu);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(rowText(r[0], "UserName"), "くまきち");
        EXPECT_EQ(rowText(r[0], "UserScore"), "11,300");
        EXPECT_EQ(rowText(r[1], "UserScore"), "0");
        // The list then places the player again.
        EXPECT_EQ(store().getIntegerForKey(K::SELF_RANKING), 2);
        if (weekly > 0) {
            EXPECT_EQ(opened, 1);
            ASSERT_FALSE(result.empty());
            EXPECT_EQ(result.back().gameUserId, "100001");
            // The result carries the server's score for the past week, 12000, and not the 3200
            // stored locally.
            EXPECT_EQ(result.back().score, 12000);
        } else {
            EXPECT_EQ(opened, 0);
        }
        // Once the result has been opened, the check must be off the schedule. With a weekly score
        // of 0 the condition is false either way, so that run makes no demand here.
        EXPECT_FALSE(
            menu->isScheduled(GameMenuScene::CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING) &&
            weekly > 0);
    }
}

TEST_F(MenuPagesTest, InviteButtonOpensTheInvitationOrTheCertificationPage) {
    for (bool messenger : {true, false}) {
        profile(1000, 50);
        store().setStringForKey(K::USER_ID, "100");
        store().setBoolForKey(K::IS_PL_USER, messenger);
        store().flush();
        // The flag is lowered to keep the new-week handling of the previous test out of this one.
        GameConst::restartFlag = false;
        std::vector<std::string> log;
        GameMenuSceneRoutes routes;
        routes.inviteFriends = [&](engine::Node*, int) { log.push_back("invite"); };
        routes.certificationPage = [&] { log.push_back("certification"); };
        GameMenuScene* menu = openMenu(From::Title, Page::Ranking, {}, routes);
        tapNode(menu->getRankingPage()->find("BottomButtonSet/GameMenuScene_inviteButton"));
        // Comparing the whole log also proves that the button called exactly one opener, once.
        EXPECT_EQ(log, std::vector<std::string>{messenger ? "invite" : "certification"});
    }
}

}  // namespace
}  // namespace menutest
