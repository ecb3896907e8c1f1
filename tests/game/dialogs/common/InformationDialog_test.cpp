#include <ctime>
#include <string>
#include <vector>

#include "engine/media/WebView.h"
#include "game/app/AppConfig.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/common/CommonDialogs.h"
#include "game/dialogs/common/ModalLayer_e00_Information.h"
#include "game/menu/GameMenuPage_g00_Ranking.h"
#include "game/menu/GameMenuSceneRoutes.h"
#include "game/menu/MenuFixture.h"

namespace {

using Information = ModalLayer_e00_Information;

class InformationTest : public dialogtest::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        Information::URL =
            std::string("file://") + QUORVEL_ASSET_DIR + "/html/agreement/index.html";
    }
    engine::Node* view(Information* info) {
        return info->findUI(std::string("PageContainer/Window/") + Information::kWebViewName);
    }
};

TEST_F(InformationTest, PageComesOnceTheWindowHasLandedAndGoesBeforeItLiftsOut) {
    engine::Node* ui = plainScene();
    Information* info = Information::getInstance();
    int closedRoutes = 0;
    info->setClosedRoute([&closedRoutes] { ++closedRoutes; });
    info->open(ui, ModalLayer_Base::zOrderCounts());
    engine::Node* close = info->findUI("PageContainer/BottomButtonSet/CloseButton");

    // Dropping in: no page yet, and the close button does nothing.
    seconds(0.3f);
    EXPECT_EQ(view(info), nullptr);
    tap(close);
    seconds(0.2f);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    EXPECT_EQ(view(info), nullptr);

    seconds(0.2f);  // landed
    auto* web = dynamic_cast<engine::WebView*>(view(info));
    ASSERT_NE(web, nullptr);
    tick(2);
    EXPECT_EQ(web->getURL(), Information::URL);
    EXPECT_FLOAT_EQ(web->getContentSize().width, Information::kWebViewWidth);
    EXPECT_FLOAT_EQ(web->getContentSize().height, Information::kWebViewHeight);
    EXPECT_EQ(web->getPosition(), (engine::Vec2{Information::kWebViewX, Information::kWebViewY}));

    tap(close);
    // The window still lifts out, without the page.
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(view(info), nullptr);
    EXPECT_EQ(info->getWebView(), nullptr);
    EXPECT_EQ(closedRoutes, 0);
    seconds(0.5f);
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(closedRoutes, 1);
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), ModalLayer_Base::INIT_ZORDER_COUNTS);
}

// The menu on the real stand-in server, with the dialogs the application gives it.
class InformationOnMenuTest : public menutest::MenuTest {
  protected:
    // Local midnight that began the day of the pinned clock.
    static std::int64_t todaysMidnight() {
        std::time_t now = menutest::kNow;
        std::tm local{};
        localtime_r(&now, &local);
        local.tm_hour = local.tm_min = local.tm_sec = 0;
        local.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&local));
    }
};

TEST_F(InformationOnMenuTest, DueWhenLastOpenedYesterdayNotWhenOpenedToday) {
    startServer();
    registerGuest();
    // The campaign page of this server: its root is the API root without its own piece.
    std::string root = server_.apiRoot();
    root.resize(root.size() - std::string("common/api/").size());
    AppConfig::instance().set("campaign_url", root + "campaign/");
    const struct {
        const char* name;
        std::int64_t lastOpened;
        bool shown;
    } cases[] = {{"yesterday at 23:59", todaysMidnight() - 60, true},
                 {"today at 00:01", todaysMidnight() + 60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile(1000, 50);
        store().setIntegerForKey(menutest::K::LAST_OPEN_INFORMATION,
                                 static_cast<int>(c.lastOpened));
        store().flush();
        GameMenuSceneRoutes routes;
        CommonDialogs::fill(routes);
        GameMenuScene* menu =
            openMenu(GameScene_Base::SceneType::Title, GameScene_Base::MenuPageType::Ranking, {},
                     std::move(routes));
        seconds(1);
        engine::Node* dialog = menu->getUI()->getChildByName(Information::kName);
        EXPECT_EQ(dialog && dialog->isVisible(), c.shown);
        if (c.shown) {
            // The open is the new "last opened", and the campaign page is the configured one.
            EXPECT_GE(store().getIntegerForKey(menutest::K::LAST_OPEN_INFORMATION), menutest::kNow);
            auto* web = Information::getInstance()->getWebView();
            ASSERT_NE(web, nullptr);
            EXPECT_TRUE(frameUntil([web] { return !web->isLoading() && !web->getURL().empty(); }));
            EXPECT_EQ(web->getURL(), root + "campaign/");
            EXPECT_EQ(web->getPage().title, "ウィンターキャンペーン");
            // Closing it hands on to the weekly-result check, once it has gone.
            Information::getInstance()->close();
            seconds(0.5f);
            EXPECT_FALSE(dialog->isVisible());
        }
    }
    AppConfig::instance().unset("campaign_url");
}

TEST_F(InformationOnMenuTest, LastWeeksResultWaitsUntilTheNoticeHasGone) {
    // A new week on the server for the demo player who played last week, and a notice due.
    startServer(true);
    profile(1000, 50);
    store().setStringForKey(menutest::K::USER_ID, "100001");
    store().setBoolForKey(menutest::K::IS_PL_USER, true);
    store().setIntegerForKey(menutest::K::WEEKLY_HIGH_SCROE, 3200);
    store().setIntegerForKey(menutest::K::SELF_RANKING, 2);
    store().setIntegerForKey(menutest::K::LAST_OPEN_INFORMATION, 0);
    store().flush();
    LocalDatabase::reset();
    LocalDatabase::writeContacts({"pl_hana", "100001", "はな", ""},
                                 {{"pl_kuma", "100003", "くまきち", ""}});
    LocalDatabase::markInstalled({"pl_kuma"});
    GameConst::restartFlag = true;
    AppConfig::instance().set("campaign_url", "about:blank");
    int results = 0;
    GameMenuSceneRoutes routes;
    CommonDialogs::fill(routes);
    routes.resultOfLastWeeklyRanking =
        [&results](engine::Node*, int, const std::vector<Replies::RankingRow>&) { ++results; };
    GameMenuScene* menu = openMenu(GameScene_Base::SceneType::Title,
                                   GameScene_Base::MenuPageType::Ranking, {}, std::move(routes));
    ASSERT_TRUE(settleMenu());
    seconds(2);
    ASSERT_TRUE(settleMenu());
    Information* info = Information::getInstance();
    ASSERT_TRUE(info->isVisible());
    EXPECT_EQ(results, 0);  // the ranking page asked for it, but the notice is in front

    info->close();
    seconds(0.2f);
    EXPECT_EQ(results, 0);  // still lifting out
    seconds(0.4f);
    ASSERT_TRUE(settleMenu());
    frame();
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(menu->getRankingPage()->getOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking());
    AppConfig::instance().unset("campaign_url");
}

}  // namespace
