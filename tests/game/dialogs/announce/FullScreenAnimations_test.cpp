// The full-screen announcements on their own, over a plain scene: when their buttons come
// alive, what closing leaves behind, the ranking-up's crowns and rank swap, the level-up's
// texts and the share texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppConfig.h"
#include "game/app/GameConst.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/announce/ModalLayer_i03_FullScreenAnimation_HighScore.h"
#include "game/dialogs/announce/ModalLayer_i04_FullScreenAnimation_RankingUp.h"
#include "game/dialogs/announce/ModalLayer_i05_FullScreenAnimation_LevelUp.h"
#include "game/play/PlayText.h"

namespace dialogtest {
namespace {

using engine::Node;
using engine::Sprite;
using RankingUp = ModalLayer_i04_FullScreenAnimation_RankingUp;

constexpr const char* kLink = "http://127.0.0.1:9/share";

class FullScreenAnimationTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(
            {"M", "M/BitmapFonts", "csb", "fonts", "Particles"});
        auto* frames = engine::SpriteFrameCache::getInstance();
        // The menu has its own sheet (crowns) and the shared one (bees, avatar) loaded.
        frames->addSpriteFramesWithFile("Common.plist");
        frames->addSpriteFramesWithFile("GameMenuScene.plist");
        AppConfig::instance().set("share_link", kLink);
        GameConst::showHishScoreAd = false;
    }
    void TearDown() override {
        AppConfig::instance().unset("share_link");
        DialogTest::TearDown();
    }

    static Node* closeButton(FullScreenAnimation_Base* dialog) {
        return dialog->findUI("PageContainer/BottomButtonSet/CloseButton");
    }
    static bool shows(const Node* sprite, const std::string& frame) {
        auto* s = dynamic_cast<const Sprite*>(sprite);
        return s && s->isFrameDisplayed(
                        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
};

TEST_F(FullScreenAnimationTest, HighScoreButtonsTakeNoTouchBeforeTheirZoomHasEnded) {
    Node* ui = plainScene();
    auto* dialog = ModalLayer_i03_FullScreenAnimation_HighScore::getInstance();
    dialog->open(ui, ModalLayer_Base::zOrderCounts(), 1234567);
    tick();
    EXPECT_EQ(PlayText::get(dialog->findAnimation("Plate/Score")), "1,234,567");
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    Node* buttons = dialog->findUI("PageContainer/BottomButtonSet");
    seconds(1.6f);
    EXPECT_EQ(buttons->getOpacity(), 0);  // still waiting out its delay
    // 1.7 s delay and 0.4 s zoom: at 2.0 s a tap on close does nothing.
    seconds(0.35f);
    tap(closeButton(dialog));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    seconds(0.2f);
    tap(closeButton(dialog));
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    EXPECT_TRUE(GameConst::showHishScoreAd);
}

TEST_F(FullScreenAnimationTest, ClosingAwayFromTheMenuTakesTheAnimationApartAndStartsNothing) {
    Node* ui = plainScene();
    auto* dialog = ModalLayer_i03_FullScreenAnimation_HighScore::getInstance();
    dialog->open(ui, ModalLayer_Base::zOrderCounts(), 500);
    // Closed by the program while its buttons still wait for their zoom.
    seconds(1.0f);
    EXPECT_FALSE(GameConst::showHishScoreAd);
    dialog->close();
    EXPECT_TRUE(GameConst::showHishScoreAd);  // due from the close on, not its end
    dialog->close();                          // a second close changes nothing
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    seconds(2.0f);
    EXPECT_FALSE(dialog->isVisible());
    // The zoom that would have brought the buttons alive went with the close.
    EXPECT_FALSE(dialog->isEnabled());
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(dialog->findUI("PageContainer"))->isEnabled());
    EXPECT_EQ(dialog->getAnimationUI(), nullptr);
    EXPECT_TRUE(dialog->findUI("PageContainer/AnimationContainer")->getChildren().empty());
    // Nothing else came up on the scene: the layer is the only dialog on it, and hidden.
    for (Node* child : ui->getChildren()) EXPECT_FALSE(child->isVisible()) << child->getName();
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
}

TEST_F(FullScreenAnimationTest, RankingUpFromFiveToTwoSwapsRanksAndCrownsOncePassed) {
    Node* ui = plainScene();
    auto* dialog = RankingUp::getInstance();
    dialog->open(ui, ModalLayer_Base::zOrderCounts(), "はな", 15300, 5, "", "みつばち", 15200, 2,
                 "");
    tick();
    Node* myCrown = dialog->findAnimation("MyPlate/CrownIcon");
    Node* otherCrown = dialog->findAnimation("OtherPlate/CrownIcon");
    Node* otherGlow = dialog->findAnimation("OtherPlate/CrownIconBlur");
    // At the start the player's fifth place keeps the layout's crown; the friend's second
    // place shows the silver crown with its glow.
    EXPECT_TRUE(shows(myCrown, "FullScreenAnimation_crown4.png"));
    EXPECT_TRUE(shows(otherCrown, "FullScreenAnimation_crown2.png"));
    EXPECT_FLOAT_EQ(otherCrown->getPositionY(), RankingUp::kCrownY);
    EXPECT_TRUE(shows(otherGlow, "FullScreenAnimation_crown3Blur.png"));
    EXPECT_EQ(PlayText::get(dialog->findAnimation("MyPlate/RankText")), "5");
    EXPECT_EQ(PlayText::get(dialog->findAnimation("OtherPlate/RankText")), "2");
    EXPECT_EQ(PlayText::get(dialog->findAnimation("MyPlate/ScoreText")), "15,300");
    EXPECT_EQ(PlayText::get(dialog->findAnimation("OtherPlate/NameText")), "みつばち");
    const float myStartY = dialog->findAnimation("MyPlate")->getPositionY();
    const float otherStartY = dialog->findAnimation("OtherPlate")->getPositionY();

    seconds(2.5f);  // the plates have passed each other; the swap comes at 2.6 s
    EXPECT_EQ(PlayText::get(dialog->findAnimation("MyPlate/RankText")), "5");
    seconds(0.2f);
    EXPECT_EQ(PlayText::get(dialog->findAnimation("MyPlate/RankText")), "2");
    EXPECT_EQ(PlayText::get(dialog->findAnimation("OtherPlate/RankText")), "3");
    EXPECT_TRUE(shows(myCrown, "FullScreenAnimation_crown2.png"));
    EXPECT_TRUE(shows(otherCrown, "FullScreenAnimation_crown3.png"));
    EXPECT_FLOAT_EQ(myCrown->getPositionY(), RankingUp::kCrownY);
    EXPECT_NEAR(dialog->findAnimation("MyPlate")->getPositionY(), otherStartY, 0.5f);
    EXPECT_NEAR(dialog->findAnimation("OtherPlate")->getPositionY(), myStartY, 0.5f);
    EXPECT_EQ(dialog->makeMessage(),
              std::string("クオーヴェルで2位になったよ！頑張って抜いてみてね！ ") + kLink);
}

TEST_F(FullScreenAnimationTest, CrownRuleChangesPlacesFromFourOnOnlyAtTheSwap) {
    struct Case {
        int rank;
        bool atStart;
        const char* frame;
        float y;
    };
    // A crown that starts as the gold one at 73, so that every change shows.
    const Case cases[] = {
        {9, true, "FullScreenAnimation_crown1.png", 73},
        {7, false, "FullScreenAnimation_crown4.png", 68},
        {8, false, "FullScreenAnimation_crown4.png", 68},
        {3, true, "FullScreenAnimation_crown3.png", 73},
        {2, false, "FullScreenAnimation_crown2.png", 73},
    };
    for (const Case& c : cases) {
        Sprite* crown = Sprite::createWithSpriteFrameName("FullScreenAnimation_crown1.png");
        Sprite* glow = Sprite::createWithSpriteFrameName("FullScreenAnimation_crown4.png");
        ASSERT_NE(crown, nullptr);
        crown->setPositionY(73);
        glow->setPositionY(60);
        RankingUp::applyCrown(crown, glow, c.rank, c.atStart);
        EXPECT_TRUE(shows(crown, c.frame)) << c.rank << (c.atStart ? " at start" : " at swap");
        EXPECT_FLOAT_EQ(crown->getPositionY(), c.y) << c.rank;
        const bool glowChanges = c.atStart && c.rank <= 3;
        EXPECT_TRUE(shows(glow, glowChanges ? "FullScreenAnimation_crown3Blur.png"
                                            : "FullScreenAnimation_crown4.png"))
            << c.rank;
        EXPECT_FLOAT_EQ(glow->getPositionY(), glowChanges ? 73.0f : 60.0f) << c.rank;
    }
}

TEST_F(FullScreenAnimationTest, RankingUpFromNineToSevenEndsWithPlainCrownsOnBothPlates) {
    Node* ui = plainScene();
    auto* dialog = RankingUp::getInstance();
    dialog->open(ui, ModalLayer_Base::zOrderCounts(), "はな", 5000, 9, "", "すず", 4900, 7, "");
    seconds(2.7f);
    for (const char* plate : {"MyPlate", "OtherPlate"}) {
        Node* crown = dialog->findAnimation(std::string(plate) + "/CrownIcon");
        EXPECT_TRUE(shows(crown, "FullScreenAnimation_crown4.png")) << plate;
        EXPECT_FLOAT_EQ(crown->getPositionY(), RankingUp::kPlainCrownY) << plate;
    }
    EXPECT_EQ(PlayText::get(dialog->findAnimation("MyPlate/RankText")), "7");
    EXPECT_EQ(PlayText::get(dialog->findAnimation("OtherPlate/RankText")), "8");
    dialog->close();
    EXPECT_FALSE(dialog->findAnimation("MyPlate/ThumbnailContainer")->isVisible());
    EXPECT_FALSE(dialog->findAnimation("OtherPlate/ThumbnailContainer")->isVisible());
}

TEST_F(FullScreenAnimationTest, LevelUpShowsLevelBonusAndCoinsAndSharesThePlainLevel) {
    Node* ui = plainScene();
    auto* dialog = ModalLayer_i05_FullScreenAnimation_LevelUp::getInstance();
    dialog->open(ui, ModalLayer_Base::zOrderCounts(), 12, 24, 300);
    seconds(2.7f);
    EXPECT_EQ(PlayText::get(dialog->findAnimation("LevelText")), "12");
    EXPECT_EQ(PlayText::get(dialog->findAnimation("Plate/LevelBonusText")), "レベルボーナス24%");
    EXPECT_EQ(PlayText::get(dialog->findAnimation("Plate/AmountsOfCoinsText")), "300コイン獲得！");
    EXPECT_EQ(dialog->findAnimation("Plate")->getOpacity(), 255);
    EXPECT_FLOAT_EQ(dialog->findAnimation("LevelText")->getScale(), 1.0f);
    EXPECT_TRUE(dialog->findAnimation(ModalLayer_i05_FullScreenAnimation_LevelUp::kStarBurstName)
                    ->isVisible());
    // Opening again while it shows only takes the new values (the share text follows them).
    dialog->open(ui, ModalLayer_Base::zOrderCounts(), 1234, 24, 300);
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    EXPECT_EQ(dialog->makeMessage(),
              std::string("クオーヴェルでレベル1234になったよ！一緒に遊ぼうよ！ ") + kLink);
}

TEST_F(FullScreenAnimationTest, ShareButtonHandsTheTextToTheShareRouteAboveTheAnimation) {
    Node* ui = plainScene();
    auto* dialog = ModalLayer_i03_FullScreenAnimation_HighScore::getInstance();
    std::vector<std::string> shared;
    int shareDepth = 0;
    dialog->setShareRoute([&](Node* parent, int zOrder, const std::string& text) {
        EXPECT_EQ(parent, ui);
        shareDepth = zOrder;
        shared.push_back(text);
    });
    dialog->open(ui, ModalLayer_Base::zOrderCounts(), 12345);
    seconds(2.2f);
    tap(dialog->findUI("PageContainer/BottomButtonSet/MakeKnownButton"));
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(
        shared[0],
        std::string("クオーヴェルで最高得点12,345点獲得したよ！一緒にプレイしようよ！ ") + kLink);
    EXPECT_EQ(shareDepth, 101);
    EXPECT_TRUE(dialog->isVisible());  // it stays open beneath the share dialog
    // Without a share route the button opens nothing and the animation stays.
    dialog->setShareRoute({});
    tap(dialog->findUI("PageContainer/BottomButtonSet/MakeKnownButton"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shared.size(), 1u);
}

}  // namespace
}  // namespace dialogtest
