// The screen driver's rows for the dialogs over the menu: which screen is in front and what it
// would press, for last week's result and for sharing from an announcement once per run.
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/dev/ScreenDriver.h"
#include "game/dev/ScreenDriverSteps.h"
#include "game/dialogs/announce/ModalLayer_f00_ResultOfLastWeeklyRanking.h"
#include "game/dialogs/announce/ModalLayer_i08_2_MakeKnownToFriends.h"
#include "game/dialogs/announce/ModalLayer_i08_MakeKnownToFriends.h"
#include "game/menu/MenuFixture.h"

namespace {

using Page = GameScene_Base::MenuPageType;
using From = GameScene_Base::SceneType;

// Puts a registered guest on the menu's ranking page and asks an installed driver table what it
// sees there. The tests read its answer through screen() and nextStep() and open, hide and close
// the dialogs themselves.
class DriverAnnounceTest : public menutest::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        startServer();
        registerGuest();
        profile(100, 0);
        menu_ = openMenu(From::Title, Page::Ranking);
        ASSERT_TRUE(settleMenu());
        // Reset only after the menu has settled, so the first dialog a test opens starts from the
        // counter's first depth.
        ModalLayer_Base::resetZOrderCounts();
    }
    void TearDown() override {
        // The installation is made through a static call and is not tied to this object, so it has
        // to be undone by hand, ahead of the base teardown.
        ScreenDriver::uninstall();
        MenuTest::TearDown();
    }
    void drive(bool share) {
        ScreenDriverSteps::Wish wish;
        wish.share = share;
        wish.stopAtMenu = true;
        // Kept in table_ as well, so nextStep() walks the same steps that were installed. A second
        // call within one test swaps in a fresh table built for the new wish.
        table_ = ScreenDriverSteps::table(wish);
        ScreenDriver::install(table_);
    }
    std::string screen() {
        return ScreenDriver::currentScreen(engine::Director::getInstance()->getRunningScene());
    }
    // The first step of the screen in front that has a target to press, as the driver picks.
    std::string nextStep() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        const std::string now = screen();
        for (const ScreenDriver::Step& step : table_.steps) {
            if (step.screen != now || (step.when && !step.when())) continue;
            // The point itself is thrown away; the return value tells whether the step has
            // something to press. A step without a target is passed over, which is how a weekly
            // result with its claim button hidden moves on to "close".
            float x = 0, y = 0;
            if (ScreenDriver::targetPoint(running, step, x, y)) return step.what;
        }
        return "";
    }
    // A stand-in for an after-play announcement: the node names the driver looks for.
    ModalLayer_Base* announcement(const char* name) {
        auto* layer = ModalLayer_Base::create();
        layer->setName(name);
        auto* ui = engine::Node::create();
        ui->setName("ModalLayer_UI");
        auto* page = engine::ui::Layout::create();
        page->setName("PageContainer");
        auto* bottom = engine::Node::create();
        bottom->setName("BottomButtonSet");
        auto* share = engine::ui::Button::create();
        share->setName("MakeKnownButton");
        share->setContentSize({100, 60});
        share->setPosition({320, 200});
        bottom->addChild(share);
        page->addChild(bottom);
        ui->addChild(page);
        layer->addChild(ui);
        // The layer takes the counter's present value and leaves it one higher, so a dialog opened
        // with zOrderCounts() afterwards lands above it.
        menu_->getUI()->addChild(layer, ModalLayer_Base::zOrderCounts()++);
        layer->setVisible(true);
        layer->setEnabled(true);
        return layer;
    }
    void waitOpen(ModalLayer_Base* d) {
        // The result of the wait is dropped, so a dialog that does not open within the 120 frames
        // shows up in the expectations that follow.
        frameUntil([d] { return d->isEnabled(); }, 120);
    }
    void waitClosed(ModalLayer_Base* d) {
        frameUntil([d] { return !d->isVisible(); }, 120);
    }

    GameMenuScene* menu_ = nullptr;
    ScreenDriver::Table table_;
};

TEST_F(DriverAnnounceTest, WeeklyResultClaimsThenClosesAndWaitsWhileADialogIsAbove) {
    drive(false);
    // Equal to the id of the second row passed to open(), so this player is in last week's list,
    // in second place with 1200 points.
    store().setStringForKey(UserDataKeys::USER_ID, "12");
    auto* result = ModalLayer_f00_ResultOfLastWeeklyRanking::getInstance();
    result->open(menu_->getUI(), ModalLayer_Base::zOrderCounts(),
                 {{"11", 15000, "", ""}, {"12", 1200, "", ""}});
    waitOpen(result);
    EXPECT_EQ(screen(), "weekly-result");
    EXPECT_EQ(nextStep(), "claim the prize");

    // The prize animation above it: the result is not the screen in front.
    ModalLayer_Base* above = announcement("ModalLayer_f01_FullScreenAnimation_RankingBonus");
    EXPECT_NE(screen(), "weekly-result");
    above->setVisible(false);

    // Hidden by hand in place of a real claim.
    result->findUI("PageContainer/BottomButtonSet/GetBonusButton")->setVisible(false);
    EXPECT_EQ(nextStep(), "close");
}

TEST_F(DriverAnnounceTest, SharesFromAnAnnouncementOnceAnsweringParlosQuestion) {
    drive(false);
    ModalLayer_Base* highScore = announcement("ModalLayer_i03_FullScreenAnimation_HighScore");
    EXPECT_NE(screen(), "announcement-share") << "sharing is not asked for";

    drive(true);
    EXPECT_EQ(screen(), "announcement-share");
    EXPECT_EQ(nextStep(), "share from ModalLayer_i03_FullScreenAnimation_HighScore");

    auto* share = ModalLayer_i08_MakeKnownToFriends::getInstance();
    share->open(menu_->getUI(), ModalLayer_Base::zOrderCounts(), "text");
    waitOpen(share);
    EXPECT_EQ(screen(), "share");
    EXPECT_EQ(nextStep(), "Parlo");

    auto* question = ModalLayer_i08_2_MakeKnownToFriends::getInstance();
    question->open(menu_->getUI(), ModalLayer_Base::zOrderCounts());
    waitOpen(question);
    EXPECT_EQ(screen(), "share-question");
    EXPECT_EQ(nextStep(), "OK");
    question->close();
    waitClosed(question);

    EXPECT_EQ(screen(), "share");
    EXPECT_EQ(nextStep(), "close") << "Parlo has been asked once";
    share->close();
    waitClosed(share);
    // The announcement is still there to share from, so the check below depends on the sharing
    // already done and not on a missing screen.
    EXPECT_TRUE(highScore->isVisible());
    EXPECT_NE(screen(), "announcement-share") << "once per run";
}

}  // namespace
