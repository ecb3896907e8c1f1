// The menu scene on the real frame: the header's number forms, the dialogs due at entry, the
// after-play announcements, the profile update with the item costs, and starting a play
// through the server.
#include "game/menu/GameMenuScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/ExpInfo.h"
#include "game/menu/GameMenuLifePointsChecker.h"
#include "game/menu/GameMenuPage_h00_ItemSelect.h"
#include "game/menu/MenuFixture.h"
#include "game/play/PlayText.h"

namespace menutest {
namespace {

using Page = GameScene_Base::MenuPageType;
using From = GameScene_Base::SceneType;

class MenuSceneTest : public MenuTest {
  protected:
    std::string text(GameMenuScene* menu, const std::string& path) {
        return PlayText::get(menu->find(path));
    }
    std::string coins(GameMenuScene* menu) {
        return text(menu, "GameMenuScene_coinsPanel/GameMenuScene_coinsNumber");
    }
    std::string jewels(GameMenuScene* menu) {
        return text(menu, "GameMenuScene_jewelsPanel/GameMenuScene_jewelsNumber");
    }
    // Routes whose dialogs only write down that they were asked for.
    GameMenuSceneRoutes recordingRoutes(std::vector<std::string>& log) {
        GameMenuSceneRoutes r;
        auto note = [&log](const char* what) {
            return [&log, what](engine::Node*, int) { log.push_back(what); };
        };
        r.tutorial = note("tutorial");
        r.information = note("information");
        r.confirmExchangingJewelsForCoins = note("confirmCoins");
        r.emptyLifePoints = note("emptyLife");
        return r;
    }
};

TEST_F(MenuSceneTest, HeaderShowsLevelExperienceCoinsAndJewels) {
    profile(1234567, 1234);
    store().setIntegerForKey(K::LEVEL, 3);
    const int need = ExpInfo::needExp(3);
    store().setIntegerForKey(K::EXP, need * 2 / 3);
    store().flush();
    GameMenuScene* menu = openMenu(From::Title, Page::Ranking);
    EXPECT_EQ(coins(menu), "1,234,567");
    EXPECT_EQ(jewels(menu), "1234");
    EXPECT_EQ(text(menu, "GameMenuScene_expPanel/GameMenuScene_level"), "3");
    const float percent = static_cast<float>(need * 2 / 3) / static_cast<float>(need) * 100.0f;
    EXPECT_EQ(text(menu, "GameMenuScene_expPanel/GameMenuScene_expProgressPercent"),
              std::to_string(static_cast<int>(percent)) + "%");
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(
        menu->find("GameMenuScene_expPanel/GameMenuScene_expBase/GameMenuScene_expProgressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), percent);
    EXPECT_FALSE(menu->find("BlackFilter")->isVisible());
}

TEST_F(MenuSceneTest, EntryDialogsFollowTheirOrderOfRules) {
    const struct {
        const char* name;
        From from;
        Page page;
        bool tutorialFinished;
        bool informationDue;
        std::vector<std::string> opened;
        bool weeklyCheck;
    } cases[] = {
        {"first entry after installing",
         From::Title,
         Page::Ranking,
         false,
         true,
         {"tutorial"},
         false},
        {"information due", From::Title, Page::Ranking, true, true, {"information"}, false},
        {"nothing due", From::Title, Page::Ranking, true, false, {}, true},
        {"item select first", From::Main, Page::ItemSelect, false, true, {}, false},
        {"score page after a play", From::Main, Page::Score, false, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile(1000, 50);
        store().setBoolForKey(K::TUTORIAL_FINISHED, c.tutorialFinished);
        // Opened yesterday at this hour, or just now.
        store().setIntegerForKey(K::LAST_OPEN_INFORMATION,
                                 c.informationDue ? kNow - 86400 : kNow - 60);
        store().flush();
        std::vector<std::string> log;
        GameMenuScene* menu = openMenu(c.from, c.page, {}, recordingRoutes(log));
        frame();
        EXPECT_EQ(log, c.opened);
        EXPECT_EQ(menu->isScheduled(GameMenuScene::CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING),
                  c.weeklyCheck);
        if (c.opened == std::vector<std::string>{"information"}) {
            EXPECT_GE(store().getIntegerForKey(K::LAST_OPEN_INFORMATION), kNow);
            EXPECT_FALSE(menu->getIsInformationDue());
        }
    }
}

TEST_F(MenuSceneTest, ReturningToTheRankingOpensTheDueInformationOrStartsTheWeeklyCheck) {
    profile(1000, 50);
    store().setIntegerForKey(K::LAST_OPEN_INFORMATION, kNow - 86400);
    store().flush();
    std::vector<std::string> log;
    GameMenuSceneRoutes routes = recordingRoutes(log);
    GameMenuScene* menu = openMenu(From::Main, Page::ItemSelect, {}, routes);
    EXPECT_TRUE(log.empty());
    GameConst::showHishScoreAd = true;
    menu->switchPages(Page::Ranking);
    EXPECT_EQ(log, std::vector<std::string>{"information"});
    EXPECT_FALSE(GameConst::showHishScoreAd);
    seconds(1);
    menu->switchPages(Page::ItemSelect);
    EXPECT_FALSE(menu->isScheduled(GameMenuScene::CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING));
    seconds(1);
    menu->switchPages(Page::Ranking);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(menu->isScheduled(GameMenuScene::CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING));
}

TEST_F(MenuSceneTest, AnnouncementsFollowOneAnotherOverOneDimming) {
    profile(1000, 50);
    GameScoreData record;
    record.setHighScoreAnimationInfo(true, 12000);
    record.setRankingUpAnimationInfo(true, "はな", 12000, 3, "", "くまきち", 11300, 2, "");
    record.setLevelUpAnimationInfo(true, 2, 3, 1000);
    std::vector<std::string> log;
    GameMenuSceneRoutes routes;
    routes.highScore = [&](engine::Node*, int, const GameScoreData::HighScoreAnimationInfo& i) {
        log.push_back("highScore " + std::to_string(i.score));
    };
    routes.rankingUp = [&](engine::Node*, int, const GameScoreData::RankingUpAnimationInfo& i) {
        log.push_back("rankingUp " + i.rivalName + " " + std::to_string(i.myNewRank));
    };
    routes.levelUp = [&](engine::Node*, int, const GameScoreData::LevelUpAnimationInfo& i) {
        log.push_back("levelUp " + std::to_string(i.level));
    };
    GameMenuScene* menu = openMenu(From::Main, Page::Score, record, routes);
    frame();
    engine::Node* filter = menu->find("BlackFilter");
    EXPECT_EQ(log, std::vector<std::string>{"highScore 12000"});
    EXPECT_TRUE(filter->isVisible());
    EXPECT_TRUE(menu->getIsStatusUpAnimationsStarted());
    // Each announcement, when it closes, asks for the next.
    menu->statusUpAnimations();
    menu->statusUpAnimations();
    EXPECT_EQ(log,
              (std::vector<std::string>{"highScore 12000", "rankingUp くまきち 2", "levelUp 2"}));
    EXPECT_TRUE(filter->isVisible());
    menu->statusUpAnimations();
    seconds(0.5f);
    EXPECT_FALSE(filter->isVisible());
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(MenuSceneTest, WithoutAnnouncementDialogsTheSequenceEndsAtOnce) {
    profile(1000, 50);
    GameScoreData record;
    record.setHighScoreAnimationInfo(true, 12000);
    record.setLevelUpAnimationInfo(true, 2, 3, 1000);
    GameMenuScene* menu = openMenu(From::Main, Page::Score, record);
    frame();
    EXPECT_FALSE(menu->find("BlackFilter")->isVisible());
    EXPECT_FALSE(menu->getScoreData().getHighScoreAnimationInfo().isEnabled);
    EXPECT_FALSE(menu->getScoreData().getLevelUpAnimationInfo().isEnabled);
}

TEST_F(MenuSceneTest, ProfileUpdateShowsTheItemCostsOnlyOnTheItemSelectPage) {
    profile(1500, 50);
    GameMenuScene* menu = openMenu(From::Main, Page::ItemSelect);
    GameMenuPage_h00_ItemSelect* items = menu->getItemSelectPage();
    engine::ui::CheckBox* box = items->getCheckBox(0);
    ASSERT_NE(box, nullptr);
    tapNode(box);
    EXPECT_EQ(coins(menu), "900");
    menu->updateUserDataAndPanels(0, 0, 0, 0, 0);
    EXPECT_EQ(coins(menu), "900");
    EXPECT_EQ(store().getIntegerForKey(K::COINS), 1500);
    menu->switchPages(Page::Ranking);
    menu->updateUserDataAndPanels(0, 0, 0, 0, 0);
    EXPECT_EQ(coins(menu), "1,500");
}

TEST_F(MenuSceneTest, PlusButtonsGoGreyAndDeadWhileADialogHoldsThePanels) {
    profile(1000, 50);
    GameMenuScene* menu = openMenu(From::Title, Page::Ranking);
    auto* plus = dynamic_cast<engine::ui::Button*>(
        menu->find("GameMenuScene_coinsPanel/GameMenuScene_coinsPlusButton"));
    ASSERT_NE(plus, nullptr);
    menu->reZOrderForCoinsPanel(100, false);
    EXPECT_EQ(menu->find("GameMenuScene_coinsPanel")->getLocalZOrder(), 100);
    EXPECT_FALSE(plus->isTouchEnabled());
    EXPECT_EQ(plus->getColor(), (engine::Color3B{96, 96, 96}));
    menu->resetZOrderForHeaderPanels();
    EXPECT_EQ(menu->find("GameMenuScene_coinsPanel")->getLocalZOrder(),
              menu->find("GameMenuScene_headerIndex")->getLocalZOrder());
    EXPECT_TRUE(plus->isTouchEnabled());
    EXPECT_EQ(plus->getColor(), engine::Color3B::white());
}

TEST_F(MenuSceneTest, StartSpendsALifePointAndTakesTheCostsBeforeThePlay) {
    startServer();
    registerGuest();
    profile(1500, 50, 3);
    std::vector<std::string> log;
    GameMenuSceneRoutes routes = recordingRoutes(log);
    ItemSelectedState playedWith;
    int plays = 0;
    routes.play = [&](const ItemSelectedState& items) {
        playedWith = items;
        ++plays;
        return quorvel::test::FrameTestScene::make();
    };
    GameMenuScene* menu = openMenu(From::Main, Page::ItemSelect, {}, routes);
    tapNode(menu->getItemSelectPage()->getCheckBox(0));
    tapNode(menu->getItemSelectPage()->getCheckBox(4));
    tapNode(menu->getItemSelectPage()->find("BottomButtonSet/GameMenuScene_startButton"));
    ASSERT_TRUE(settleMenu());
    EXPECT_EQ(store().getIntegerForKey(K::LIFE_POINTS), 2);
    EXPECT_EQ(store().getIntegerForKey(K::COINS), 900);
    EXPECT_EQ(store().getIntegerForKey(K::JEWELS), 45);
    seconds(2.0f);
    EXPECT_EQ(plays, 0);
    seconds(0.3f);
    EXPECT_EQ(plays, 1);
    ItemSelectedState expected(8, false);
    expected[0] = expected[4] = true;
    EXPECT_EQ(playedWith, expected);
    EXPECT_TRUE(log.empty());
    // The play replaces the menu behind the loading screen.
    GameScene_Base* before = menu;
    EXPECT_TRUE(frameUntil([before] {
        return GameScene_Base::getInstance() && GameScene_Base::getInstance() != before;
    }));
}

TEST_F(MenuSceneTest, NoLifePointLeftOpensTheEmptyLifeDialogAndStaysOffline) {
    profile(1500, 50, 0);
    std::vector<std::string> log;
    GameMenuSceneRoutes routes = recordingRoutes(log);
    int plays = 0;
    routes.play = [&](const ItemSelectedState&) {
        ++plays;
        return nullptr;
    };
    GameMenuScene* menu = openMenu(From::Main, Page::ItemSelect, {}, routes);
    tapNode(menu->getItemSelectPage()->find("BottomButtonSet/GameMenuScene_startButton"));
    EXPECT_EQ(log, std::vector<std::string>{"emptyLife"});
    EXPECT_EQ(menu->getLoadingMiniScreenCount(), 0);
    seconds(3);
    EXPECT_EQ(plays, 0);
}

}  // namespace
}  // namespace menutest
