/*
 * Drives the pause dialog and the continue offer on a running play, wired up through
 * PlayDialogs::fill and preSet. A pause or the end of the time opens a dialog, and its buttons
 * then resume the play, spend jewels on more time, lead to the shop or the menu, or end the play.
 * Jewels are kept in the settings store, which the tests write and read directly, so a purchase
 * can be imitated while a dialog is open. Time passes only in ticks, so a test has to wait for a
 * window to land before its first tap.
 */
#include "game/dialogs/PlayDialogs.h"

#include <string>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/app/GameScene_Base.h"
#include "game/app/SceneSwitch.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/ModalLayer_i01_Pause.h"
#include "game/dialogs/ModalLayer_i02_ConfirmContinue.h"
#include "game/dialogs/ModalLayer_p00_PurchaseJewels.h"
#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"
#include "game/play/PlayRoutes.h"

namespace dialogtest {
namespace {

class PlayDialogsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Filled before any play starts, because the dialogs are placed while the play screen is
        // being built.
        PlayDialogs::fill(routes_);
    }
    static int storedJewels() {
        return engine::SettingsStore::getInstance().getIntegerForKey(UserDataKeys::JEWELS);
    }
    static void storeJewels(int n) {
        engine::SettingsStore::getInstance().setIntegerForKey(UserDataKeys::JEWELS, n);
        engine::SettingsStore::getInstance().flush();
    }
    // Plays without a finger until the first time up has opened the continue dialog.
    GameMainScene* untilTheContinueOffer() {
        GameMainScene* scene = startPlaying();
        PlayDialogs::preSet(*scene);
        auto* dialog = ModalLayer_i02_ConfirmContinue::getInstance();
        // Waits for enabled as well as visible, so a caller can tap a button straight away. The
        // limit is 4200 frames, 70 s of play. EXPECT is used since ASSERT does not compile in a
        // function that returns a value.
        EXPECT_TRUE(tickUntil([&] { return dialog->isVisible() && dialog->isEnabled(); }, 60 * 70));
        EXPECT_TRUE(scene->isTimeup());
        return scene;
    }
    // Reads the label and not the store; the two differ until the dialog refreshes its count.
    static std::string shownJewels() {
        return dynamic_cast<engine::ui::Text*>(
                   ModalLayer_i02_ConfirmContinue::getInstance()->findUI(
                       "PageContainer/Window/JewelsPanel/JewelsNumber"))
            ->getString();
    }
};

TEST_F(PlayDialogsTest, BothDialogsWaitHiddenOnThePlaysUIAndPausingTwiceOpensOnce) {
    GameMainScene* scene = startPlaying();
    auto* pause = ModalLayer_i01_Pause::getInstance();
    auto* confirm = ModalLayer_i02_ConfirmContinue::getInstance();
    // Placed by the building of the play screen itself, before any pause or time up.
    EXPECT_EQ(pause->getParent(), scene->getUI());
    EXPECT_EQ(confirm->getParent(), scene->getUI());
    EXPECT_FALSE(pause->isVisible());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);

    EXPECT_TRUE(scene->gamePause());
    // Refused because the play is already paused. The counter at 101 below confirms that the
    // dialog was opened once.
    EXPECT_FALSE(scene->gamePause());
    EXPECT_TRUE(pause->isVisible());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
}

TEST_F(PlayDialogsTest, ContinueResumesAtOnceAndAPauseDuringTheLiftDoesNotFreezeThePlay) {
    GameMainScene* scene = startPlaying();
    PlayDialogs::preSet(*scene);
    auto* pause = ModalLayer_i01_Pause::getInstance();
    scene->gamePause();
    seconds(0.7f);
    tap(pause->findUI("PageContainer/Window/ContinueButton"));
    EXPECT_FALSE(scene->getIsUpdateSuspended());  // before the 0.35 s lift has ended
    EXPECT_TRUE(pause->isVisible());

    // The pause button is live again while the dialog still lifts out: that pause is refused
    // rather than leaving a stopped play with no dialog to resume it.
    scene->gamePause();
    EXPECT_FALSE(scene->getIsUpdateSuspended());
    seconds(0.5f);
    EXPECT_FALSE(pause->isVisible());
    EXPECT_TRUE(scene->gamePause());
    EXPECT_TRUE(pause->isVisible());
}

TEST_F(PlayDialogsTest, GivingUpAsksForTheMenuOnItsRankingPageOnce) {
    std::vector<int> pagesAsked;
    // Set before the play starts, and after fill() so that it replaces whatever was there. The
    // lambda refers to a local list, and the checks inside it run when the button asks for the
    // menu.
    routes_.menu = [&](GameScene_Base::SceneType from, GameScene_Base::MenuPageType page,
                       const GameScoreData* record) {
        EXPECT_EQ(from, GameScene_Base::SceneType::Main);
        // Giving up hands no score record to the menu.
        EXPECT_EQ(record, nullptr);
        pagesAsked.push_back(static_cast<int>(page));
        return engine::Scene::create();
    };
    GameMainScene* scene = startPlaying();
    PlayDialogs::preSet(*scene);
    scene->gamePause();
    seconds(0.7f);
    engine::Node* giveUp =
        ModalLayer_i01_Pause::getInstance()->findUI("PageContainer/Window/GiveUpButton");
    tap(giveUp);
    // The switch is already under way, so this tap must not ask for a second menu; the list below
    // holds a single page.
    tap(giveUp);
    EXPECT_EQ(pagesAsked,
              (std::vector<int>{static_cast<int>(GameScene_Base::MenuPageType::Ranking)}));
    // The switch completes and the program's end gives back its hold on the new scene.
    tick(120);
    SceneSwitch::dropSwitchReference(engine::Director::getInstance()->getRunningScene());
}

TEST_F(PlayDialogsTest, ExtendWithExactlyTheCostSpendsItAndResumesWithTheExtraTime) {
    // Exactly the price of one extension: 5 - 5 leaves 0, so having just enough must be accepted.
    storeJewels(5);
    GameMainScene* scene = untilTheContinueOffer();
    auto* confirm = ModalLayer_i02_ConfirmContinue::getInstance();
    EXPECT_EQ(shownJewels(), "5");
    tap(confirm->findUI("PageContainer/Window/ExtendButton"));
    EXPECT_EQ(storedJewels(), 0);
    EXPECT_FALSE(scene->isTimeup());
    EXPECT_FLOAT_EQ(scene->getModel().getTimeLeft(), 10.0f);
    EXPECT_EQ(scene->getModel().getGameExtendCounts(), 1);
    // The offer counts as closed at once, even though its window has only begun to lift.
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
}

TEST_F(PlayDialogsTest,
       ShortOfJewelsExtendOffersTheShopAndTheCountRefreshesOnlyWhenAllAboveHaveClosed) {
    // One jewel short of the price of 5, so the tap below must charge nothing and leave the time
    // up.
    storeJewels(4);
    GameMainScene* scene = untilTheContinueOffer();
    auto* confirm = ModalLayer_i02_ConfirmContinue::getInstance();

    tap(confirm->findUI("PageContainer/Window/ExtendButton"));
    auto* offer = ModalLayer_p01_ConfirmPurchasingJewels::getInstance();
    EXPECT_EQ(storedJewels(), 4);
    EXPECT_TRUE(scene->isTimeup());
    EXPECT_EQ(scene->getModel().getGameExtendCounts(), 0);
    EXPECT_TRUE(offer->isVisible());
    // The continue dialog stays open at depth 100, so the offer takes the next one.
    EXPECT_EQ(offer->getLocalZOrder(), 101);
    EXPECT_TRUE(confirm->isVisible());

    seconds(0.7f);
    tap(offer->findUI("PageContainer/Window/OKButton"));
    auto* shop = ModalLayer_p00_PurchaseJewels::getInstance();
    EXPECT_TRUE(shop->isVisible());
    EXPECT_EQ(shop->getLocalZOrder(), 101);  // the offer closed first
    storeJewels(9);                          // as if the wall had paid out meanwhile
    seconds(0.7f);
    EXPECT_EQ(shownJewels(), "4");  // the shop is still above
    tap(shop->findUI("PageContainer/BottomButtonSet/CloseButton"));
    tick();
    // The shop counts as closed from the press of its button, so the label is refreshed while the
    // window is still lifting out.
    EXPECT_EQ(shownJewels(), "9");
    EXPECT_FALSE(confirm->isRefreshPending());

    // Lets the shop leave completely, as a dialog keeps touches from what lies beneath until its
    // lift has ended.
    seconds(0.5f);
    tap(confirm->findUI("PageContainer/Window/ExtendButton"));
    // The price is taken from the 9 jewels now stored: 9 - 5 = 4. Charging against the 4 first
    // shown would have failed.
    EXPECT_EQ(storedJewels(), 4);
    EXPECT_FALSE(scene->isTimeup());
}

TEST_F(PlayDialogsTest, DecliningEndsThePlayAtOnce) {
    GameMainScene* scene = untilTheContinueOffer();
    auto* confirm = ModalLayer_i02_ConfirmContinue::getInstance();
    tap(confirm->findUI("PageContainer/Window/CancelButton"));
    EXPECT_EQ(scene->getModel().getGameExtendCounts(), 0);
    // Allows up to 1200 frames, 20 s, for the results to arrive after the offer is declined.
    EXPECT_TRUE(tickUntil([scene] { return scene->hasResults(); }, 60 * 20));
}

}  // namespace
}  // namespace dialogtest
