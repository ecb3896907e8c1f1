// The announcements over the real menu scene: the chain after a play with all three, its one
// dimming, and last week's prize credited at once and without a chain behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/MaxValue.h"
#include "game/dialogs/announce/AnnouncementDialogs.h"
#include "game/dialogs/announce/ModalLayer_f01_FullScreenAnimation_RankingBonus.h"
#include "game/dialogs/announce/ModalLayer_i03_FullScreenAnimation_HighScore.h"
#include "game/dialogs/announce/ModalLayer_i04_FullScreenAnimation_RankingUp.h"
#include "game/dialogs/announce/ModalLayer_i05_FullScreenAnimation_LevelUp.h"
#include "game/dialogs/announce/RankingBonusOpener.h"
#include "game/menu/MenuFixture.h"
#include "game/play/PlayText.h"

namespace menutest {
namespace {

using Page = GameScene_Base::MenuPageType;
using From = GameScene_Base::SceneType;
using RankingBonus = ModalLayer_f01_FullScreenAnimation_RankingBonus;

// Adds time in seconds and access to the announcements by class name to the menu fixture. The name
// works as a key because each announcement hangs directly on the menu's UI under it.
class AnnouncementsTest : public MenuTest {
  protected:
    void seconds(float s) {
        // Rounded to whole frames at 60 per second: 0.4 s gives 24 frames and 2.2 s gives 132.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) frame();
    }
    // The announcement in front on the menu, by class name ("" when none shows).
    static std::string showing(GameMenuScene* menu) {
        // Tried in the order of the chain, so if two were visible during a change-over the earlier
        // one would be reported. A dialog that has not been put on the menu yet is simply not
        // found.
        for (const char* name :
             {ModalLayer_i03_FullScreenAnimation_HighScore::kName,
              ModalLayer_i04_FullScreenAnimation_RankingUp::kName,
              ModalLayer_i05_FullScreenAnimation_LevelUp::kName, RankingBonus::kName}) {
            engine::Node* dialog = menu->getUI()->getChildByName(name);
            if (dialog && dialog->isVisible()) return name;
        }
        return "";
    }
    void pressClose(GameMenuScene* menu, const std::string& dialog) {
        tapNode(menu->find(dialog + "/ModalLayer_UI/PageContainer/BottomButtonSet/CloseButton"));
    }
};

TEST_F(AnnouncementsTest, APlayWithAllThreeShowsThemInOrderOverOneDimmingThatThenFades) {
    profile(1000, 50);
    GameScoreData record;
    record.setHighScoreAnimationInfo(true, 15300);
    record.setRankingUpAnimationInfo(true, "はな", 15300, 3, "", "みつばち", 15200, 2, "");
    record.setLevelUpAnimationInfo(true, 2, 2, 100);
    GameMenuSceneRoutes routes;
    AnnouncementDialogs::fill(routes, {});
    // The routes must be filled before the menu is made, because nothing below starts the chain:
    // the menu does that by itself when it is entered from a play (From::Main).
    GameMenuScene* menu = openMenu(From::Main, Page::Score, record, routes);
    frame();
    engine::Node* dimming = menu->find("BlackFilter");
    const std::vector<std::string> chain = {ModalLayer_i03_FullScreenAnimation_HighScore::kName,
                                            ModalLayer_i04_FullScreenAnimation_RankingUp::kName,
                                            ModalLayer_i05_FullScreenAnimation_LevelUp::kName};
    // Seconds to wait before the close button of each announcement is pressed, in the same order
    // as chain.
    const float buttonsLive[] = {2.2f, 2.9f, 2.7f};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(showing(menu), chain[i]);
        // Each one sits at the first depth, so the one before it must have given its place in the
        // counter back before this one opened.
        EXPECT_EQ(menu->getUI()->getChildByName(chain[i])->getLocalZOrder(), 100);
        seconds(buttonsLive[i]);
        pressClose(menu, chain[i]);
        // While one fades out and the next comes in the menu stays dimmed, and never twice.
        EXPECT_TRUE(dimming->isVisible()) << chain[i];
        // This holds right after the last close too: the chain counts as running until the third
        // announcement has faded, within the 0.4 s that follow.
        EXPECT_TRUE(menu->getIsStatusUpAnimationsStarted()) << chain[i];
        seconds(0.4f);
    }
    EXPECT_EQ(showing(menu), "");
    EXPECT_FALSE(menu->getIsStatusUpAnimationsStarted());
    // The dimming starts to fade only when the chain is over, so it needs time of its own.
    seconds(0.5f);
    EXPECT_FALSE(dimming->isVisible());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    EXPECT_TRUE(GameConst::showHishScoreAd);
    // The chain's sheet goes with the dimming.
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
        "FullScreenAnimation.plist"));
}

TEST_F(AnnouncementsTest, PrizeCoinsAreCreditedAtOnceCappedAndItsCloseStartsNoChain) {
    // Leaves room for 300 coins, so a prize of 2000 would pass the maximum by 1700 if it were not
    // capped.
    profile(MaxValue::Coin - 300, 50);
    // A level-up is still pending on this menu: a chain started by the prize's close would show it.
    GameScoreData record;
    record.setLevelUpAnimationInfo(true, 2, 2, 100);
    GameMenuSceneRoutes routes;
    AnnouncementDialogs::fill(routes, {});
    GameMenuScene* menu = openMenu(From::Title, Page::Score, record, routes);
    frame();
    // Entered from the title, the menu starts no chain by itself although a level-up is pending.
    ASSERT_EQ(showing(menu), "");
    // The place counts from 0: this is the first prize, which goes with the icon for 1st checked
    // below.
    rankingBonusOpener()(menu->getUI(), ModalLayer_Base::zOrderCounts(), 0, 2000);
    // No frame has run since the call, so the credit does not wait for the animation or for its
    // close button.
    EXPECT_EQ(store().getIntegerForKey(K::COINS), MaxValue::Coin);
    EXPECT_EQ(PlayText::get(menu->find("GameMenuScene_coinsPanel/GameMenuScene_coinsNumber")),
              PlayText::withCommas(MaxValue::Coin));
    auto* prize = RankingBonus::getInstance();
    EXPECT_EQ(showing(menu), RankingBonus::kName);
    // The animation names the full prize of 2,000, although only 300 coins fitted under the
    // maximum.
    EXPECT_EQ(PlayText::get(prize->findAnimation("AmountsBMF")), "2,000");
    auto* icon = dynamic_cast<engine::Sprite*>(prize->findAnimation("Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(
        icon->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
            "FullScreenAnimation_RankingBonus_coinsIcon1st.png")));
    EXPECT_EQ(PlayText::get(prize->findAnimation("MessageBase/AmountsText")),
              "2,000コインゲット！");
    // Live from the container's fade (0.1 s) on, though the buttons are still transparent.
    seconds(0.3f);
    EXPECT_EQ(prize->findUI("PageContainer/BottomButtonSet")->getOpacity(), 0);
    pressClose(menu, RankingBonus::kName);
    seconds(0.5f);
    EXPECT_EQ(showing(menu), "");
    EXPECT_FALSE(menu->getIsStatusUpAnimationsStarted());
    // The level-up was still there to be shown, so the empty screen above means that no chain was
    // started, not that there was nothing to start.
    EXPECT_TRUE(menu->getScoreData().getLevelUpAnimationInfo().isEnabled);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
        std::string(RankingBonus::kSheet) + ".plist"));
    // Closing must not credit the prize a second time or change the capped amount.
    EXPECT_EQ(store().getIntegerForKey(K::COINS), MaxValue::Coin);
}

TEST_F(AnnouncementsTest, APrizeThatComesWhileThePrizeAnimationShowsIsCreditedToo) {
    profile(1000, 50);
    GameMenuSceneRoutes routes;
    AnnouncementDialogs::fill(routes, {});
    GameMenuScene* menu = openMenu(From::Title, Page::Ranking, {}, routes);
    frame();
    rankingBonusOpener()(menu->getUI(), ModalLayer_Base::zOrderCounts(), 0, 2000);
    ASSERT_EQ(showing(menu), RankingBonus::kName);
    rankingBonusOpener()(menu->getUI(), ModalLayer_Base::zOrderCounts(), 1, 1000);
    // Both prizes reach the store and the header: 1000 + 2000 + 1000 = 4000. Tying the credit to
    // the opening of the dialog would lose the second one.
    EXPECT_EQ(store().getIntegerForKey(K::COINS), 4000);
    EXPECT_EQ(PlayText::get(menu->find("GameMenuScene_coinsPanel/GameMenuScene_coinsNumber")),
              "4,000");
    // The animation shows the first prize only.
    EXPECT_EQ(PlayText::get(RankingBonus::getInstance()->findAnimation("AmountsBMF")), "2,000");
}

TEST_F(AnnouncementsTest, PanelsComeBackOnlyWhenTheBottomMostDialogHasClosed) {
    profile(1000, 50);
    GameMenuScene* menu = openMenu(From::Title, Page::Score);
    frame();
    engine::Node* coins = menu->find("GameMenuScene_coinsPanel");
    auto* plus = dynamic_cast<engine::ui::Widget*>(
        menu->find("GameMenuScene_coinsPanel/GameMenuScene_coinsPlusButton"));
    ASSERT_NE(plus, nullptr);
    // Last week's result lifted the panels and stays open beneath the prize (depth 100).
    menu->reZOrderForCoinsPanel(100, false);
    // Stands for the open result dialog, which takes one place in the counter. The prize then
    // opens at 101, and its close is not that of the bottom dialog.
    ModalLayer_Base::zOrderCounts() += 1;
    rankingBonusOpener()(menu->getUI(), ModalLayer_Base::zOrderCounts(), 1, 1000);
    EXPECT_EQ(menu->getUI()->getChildByName(RankingBonus::kName)->getLocalZOrder(), 101);
    seconds(2.5f);
    pressClose(menu, RankingBonus::kName);
    seconds(0.5f);
    EXPECT_EQ(showing(menu), "");
    // The panel is still at the depth the result gave it and its plus button is still off, since a
    // dialog remains open beneath.
    EXPECT_EQ(coins->getLocalZOrder(), 100);
    EXPECT_FALSE(plus->isTouchEnabled());

    // Alone at the first depth, its close puts them back with a live plus button.
    ModalLayer_Base::zOrderCounts() -= 1;
    GameMenuSceneRoutes routes;
    AnnouncementDialogs::fill(routes, {});
    // The route is called directly, so this level-up opens without a chain around it.
    routes.levelUp(menu->getUI(), ModalLayer_Base::zOrderCounts(), {true, 3, 3, 100});
    seconds(2.7f);
    pressClose(menu, ModalLayer_i05_FullScreenAnimation_LevelUp::kName);
    seconds(0.5f);
    // Depth 1 is where the panel rests on the menu.
    EXPECT_EQ(coins->getLocalZOrder(), 1);
    EXPECT_TRUE(plus->isTouchEnabled());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
}

}  // namespace
}  // namespace menutest
