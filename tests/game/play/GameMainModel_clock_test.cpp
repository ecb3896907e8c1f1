/*
 * Drives the game model through whole plays and checks how time and chains change its score,
 * combo, fever gauge, weapon charge and clock. After start(), chains are played at a standstill
 * and time passes in explicit frame steps, so each test knows how much of a window is left when a
 * chain is scored. State carries over from chain to chain, which makes the order of calls part of
 * most expected values. The vanish list and the count of added balls are handed over when read, so
 * tests read them once beforehand to see just what the next action produces. The last test checks
 * the parameters that the selected items give a new play.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModelTestKit.h"

using namespace modeltest;

namespace {

// Every ball shows 1, so the sum equals the length: ones(2) to ones(9) merge, ones(10) makes ten
// and erases, and ones(1) is a mere tap. That lets a test pick a chain length without causing an
// erasure. n must not be negative, as the cast would turn it into a huge size.
std::vector<int> ones(int n) {
    return std::vector<int>(static_cast<std::size_t>(n), 1);
}

TEST(Clock, ReadyUntilTheStartDelayHasPassedThenPlaying) {
    Play play(items({5}));
    EXPECT_EQ(play.model.getTimeLeft(), 75.0f);
    EXPECT_EQ(play.model.getInitTimeLeft(), 75.0f);
    play.step(1.5f);
    EXPECT_EQ(play.model.getGameStatus(), Status::Ready);
    EXPECT_EQ(play.model.getTimeLeft(), 75.0f);
    play.step(0.5f);
    EXPECT_EQ(play.model.getGameStatus(), Status::Playing);
    EXPECT_EQ(play.model.getGamePrevStatus(), Status::Ready);
    // The frame that completes the two-second delay is charged to the clock in full: 75 - 0.5 =
    // 74.5. Time spent in earlier Ready frames costs nothing.
    EXPECT_EQ(play.model.getTimeLeft(), 74.5f);
}

// Each chain is drawn with no time passing, so every combo step finds the full window left.
TEST(Points, ChainsScoreWithComboAndFever) {
    // One chain and the state it must leave behind. The points are worked out with the combo held
    // before the chain, so a row's comboAfter is the factor for the next row.
    struct Step {
        std::vector<int> numbers;
        int points;
        int comboAfter;
        bool feverAfter;
    };
    // The rows form one continuous play and cannot be reordered or removed alone. An erasure of n
    // balls is worth 5 x n x n, a tenth more for each combo step already held, rounded up, and
    // only then doubled by fever. A merge uses the current combo too, but resets it to 0
    // afterwards.
    const std::vector<Step> script{
        {{3, 7}, 20, 1, false},     // 5 x 2 x 2 at combo 0
        {{1, 2, 7}, 50, 2, false},  // ceil(45 x 1.1)
        {{2, 3, 1}, 8, 0, false},   // merge of 6 at combo 2: ceil(6 x 1.2), combo lost
        {{3, 7}, 20, 1, false},    {{4, 6}, 22, 2, false},  // ceil(20 x 1.1)
        {{5, 5}, 48, 3, true},     // gauge 7 x 5 passes 30: this chain already scores double
        {{2, 3, 1}, 16, 0, true},  // ceil(6 x 1.3) x 2; fever survives a merge
        {{3, 7}, 40, 1, true},     {{3, 7}, 44, 2, true},
        {{3, 7}, 48, 3, true},     {ones(10), 1300, 4, true},  // ceil(500 x 1.3) x 2
    };
    Play play;
    play.start();
    float timeBefore = play.model.getTimeLeft();
    for (std::size_t i = 0; i < script.size(); ++i) {
        const Step& s = script[i];
        EXPECT_EQ(play.chain(s.numbers), s.points) << "chain " << i;
        EXPECT_EQ(play.model.getComboCounts(), s.comboAfter) << "chain " << i;
        EXPECT_EQ(play.model.isFeverMode(), s.feverAfter) << "chain " << i;
        // Row 5 is the fifth erasure, since row 2 is a merge. Four erasures gather 4 x 7 = 28,
        // still below 30, and the fifth brings 35 and starts fever. Inserting or dropping a row
        // above moves this index.
        if (i == 5) {
            EXPECT_EQ(play.model.getTimeLeft(), timeBefore + 5.0f) << "fever adds five seconds";
        }
        timeBefore = play.model.getTimeLeft();
    }
}

// Products that come out whole are the delicate ones: 500 x 1.3 must stay 650 and 100 x 1.7 must
// stay 170, though a rounding error just above the whole number would make the ceiling add a
// point. Cases such as 6 x 1.2 = 7.2, giving 8, show that real fractions are still rounded up.
TEST(Points, CeilingIsTakenInSinglePrecision) {
    struct Case {
        int points;
        int combo;
        int expected;
    };
    for (const Case c : {Case{20, 0, 20}, Case{45, 1, 50}, Case{500, 3, 650}, Case{6, 2, 8},
                         Case{10, 3, 13}, Case{7, 0, 7}, Case{100, 7, 170}}) {
        // A new play for each case starts the total at 0, so the total read below is the result of
        // this one call.
        Play play;
        play.model.calculateTotalPoints(c.points, c.combo);
        EXPECT_EQ(play.model.getTotalPoints(), c.expected) << c.points << " at combo " << c.combo;
    }
}

TEST(Combo, LostWhenNoComboFollowsWithinSevenSeconds) {
    Play play;
    play.start();
    play.chain({3, 7});
    // Fourteen steps of 0.5 add up to exactly 7.0, because 0.5 has an exact binary form. A step
    // such as 0.1 would gather rounding error and blur the check at the limit.
    for (int i = 0; i < 14; ++i) {
        play.step(0.5f);
    }
    EXPECT_EQ(play.model.getComboCounts(), 1) << "7.0 s: the window has just run out, not past";
    play.step(0.5f);
    EXPECT_EQ(play.model.getComboCounts(), 0);
    // Losing the combo also sets the timer back to the full window instead of leaving it at or
    // below zero.
    EXPECT_EQ(play.model.getComboTimer(), 7.0f);
}

TEST(Fever, GaugeGathersWhatIsLeftOfTheComboWindow) {
    Play play;
    play.start();
    play.chain({3, 7});
    EXPECT_FLOAT_EQ(play.model.getFeverPoints(), 7.0f * 100.0f / 30.0f);
    for (int i = 0; i < 4; ++i) {
        play.step(0.5f);
    }
    play.chain({3, 7});
    // Two seconds have passed since the first chain, so the second adds 7 - 2 = 5. The gauge holds
    // 7 + 5 = 12 of 30, which reads as 40 percent.
    EXPECT_FLOAT_EQ(play.model.getFeverPoints(), 12.0f * 100.0f / 30.0f);
    play.chain({2, 3, 1});  // a merge gathers nothing
    EXPECT_FLOAT_EQ(play.model.getFeverPoints(), 12.0f * 100.0f / 30.0f);
}

TEST(Fever, DrainsOverItsLengthAndGathersNothingMeanwhile) {
    struct Case {
        std::string name;
        ItemSelectedState state;
        float length;
    };
    for (const Case& c : {Case{"default", items({}), 10.0f}, Case{"item 7", items({7}), 15.0f}}) {
        Play play(c.state);
        play.start();
        // Five chains with no time between them gather 35, past the 30 that fever needs; four
        // would stop at 28.
        for (int i = 0; i < 5; ++i) {
            play.chain({3, 7});
        }
        ASSERT_TRUE(play.model.isFeverMode()) << c.name;
        constexpr float dt = 0.25f;
        play.step(dt);
        EXPECT_EQ(play.model.getGameStatus(), Status::FeverIn) << c.name;
        float elapsed = dt;
        // Only one frame has drained, so the gauge is still nearly full. Adding another 7 of 30
        // here would bring it back to 100 or more.
        play.chain({3, 7});
        EXPECT_LT(play.model.getFeverPoints(), 100.0f) << "no gathering during fever";
        // The 60-second limit keeps a fever that never ends from hanging the test; the upper bound
        // on elapsed then reports the failure.
        while (play.model.getGameStatus() != Status::FeverOut && elapsed < 60.0f) {
            play.step(dt);
            elapsed += dt;
        }
        // Fever ends on the first frame whose total goes past its length, not on the one that
        // reaches it. With steps of 0.25 the two bounds leave a single value: 10.25 by default and
        // 15.25 with item 7.
        EXPECT_GT(elapsed, c.length) << c.name;
        EXPECT_LE(elapsed, c.length + dt) << c.name;
        EXPECT_FALSE(play.model.isFeverMode());
        EXPECT_EQ(play.model.getFeverPoints(), 0.0f);
        EXPECT_EQ(play.model.getBallsAddingPointsMaxThreshold(), 10);
    }
}

// The charge is the number of balls in chains of two or more, out of 20. Item 3 multiplies it by
// 1.5: 9 balls count as 13.5, or 67.5 percent, while 14 count as 21 and are capped at 100.
TEST(SpecialWeapon, ChargesByChainLength) {
    struct Case {
        std::string name;
        ItemSelectedState state;
        std::vector<int> lengths;
        float percent;
    };
    for (const Case& c : {Case{"20 balls", items({}), {2, 3, 4, 5, 6}, 100.0f},
                          Case{"14 balls", items({}), {2, 3, 4, 5}, 70.0f},
                          Case{"14 balls, item 3", items({3}), {2, 3, 4, 5}, 100.0f},
                          Case{"9 balls, item 3", items({3}), {2, 3, 4}, 67.5f},
                          Case{"taps charge nothing", items({}), {1, 1, 1}, 0.0f}}) {
        Play play(c.state);
        play.start();
        for (const int length : c.lengths) {
            play.chain(ones(length));  // merges charge as erasures do
        }
        EXPECT_FLOAT_EQ(play.model.getSpecialWeaponChargedPercent(), c.percent) << c.name;
    }
}

// Fills the weapon with merges of 6 + 6 + 6 + 2 = 20 balls, which also leaves the combo at 0. A
// failed ASSERT returns from this helper only, so the calling test still runs on.
void chargeWeapon(Play& play) {
    for (const int length : {6, 6, 6, 2}) {
        play.chain(ones(length));
    }
    ASSERT_EQ(play.model.getSpecialWeaponChargedPercent(), 100.0f);
    // Both calls are made for their side effect: they hand over what is pending from the merges,
    // so the caller's next reads show only what the weapon does.
    play.model.getVanishAnimationBallsInfoList();
    play.model.getAddBallsNumber();
}

TEST(SpecialWeapon, FiresOnlyWhenFullAndSparesBallsShowingOne) {
    Play play;
    play.start();
    play.chain(ones(6));
    play.model.pressSpecialWeaponButton();
    EXPECT_EQ(play.model.peekBallsInfoList().size(), 26u);
    // Six balls of 20 make 30 percent. The button must neither spend this charge nor remove a
    // ball.
    EXPECT_FLOAT_EQ(play.model.getSpecialWeaponChargedPercent(), 30.0f)
        << "not full: nothing happens";

    chargeWeapon(play);
    std::vector<int> spared;
    int number = 1;
    // Writing through the listed pointers changes the model's own balls. The numbers run 1, 2, 3,
    // 4 and repeat, so 26 balls give 7 that show 1 and 19 to destroy.
    for (const auto& ball : play.model.peekBallsInfoList()) {
        ball->number = number;
        if (number == 1) {
            spared.push_back(ball->id);
        }
        number = number % 4 + 1;
    }
    const int destroyed = 26 - static_cast<int>(spared.size());
    const int pointsBefore = play.model.getTotalPoints();
    const int coinsBefore = play.model.getCoinsNumber();

    play.model.pressSpecialWeaponButton();

    EXPECT_EQ(play.model.getSpecialWeaponChargedPercent(), 0.0f);
    EXPECT_EQ(play.model.getTotalPoints() - pointsBefore,
              30 * destroyed);  // the merges left combo 0
    EXPECT_EQ(play.model.getComboCounts(), 1);
    const auto vanishList = play.model.getVanishAnimationBallsInfoList();
    // The list has a record for all 26 balls, the spared ones included, so its size is not the
    // number destroyed.
    ASSERT_EQ(vanishList.size(), 26u);
    EXPECT_EQ(vanishList.front()->vanishAnimationType, Anim::SpecialWeapon);
    int coins = 0;
    for (const auto& record : vanishList) {
        coins += record->coinsNumber;
    }
    EXPECT_EQ(play.model.getCoinsNumber() - coinsBefore, coins);
    // The destroyed balls leave at once; their replacements come with the next frame step.
    ASSERT_EQ(play.model.peekBallsInfoList().size(), spared.size());
    for (const int id : spared) {
        ASSERT_NE(play.ball(id), nullptr);
        EXPECT_EQ(play.ball(id)->number, 1);
    }
    EXPECT_EQ(play.model.getAddBallsNumber(), 0);
    // A step of zero length is enough to bring the replacements in, without moving the clock or
    // the combo window.
    play.step(0.0f);
    EXPECT_EQ(play.model.peekBallsInfoList().size(), 26u);
    EXPECT_EQ(play.model.getAddBallsNumber(), destroyed);
}

TEST(SpecialWeapon, BallsCreatedTwiceBeforeTheSceneAsksAreAllCounted) {
    // The weapon's 24 replacements come with a frame step, a merge's one at once; whichever
    // comes first, the scene asking afterwards must learn of all 25 new records.
    for (const bool mergeFirst : {true, false}) {
        Play play;
        play.start();
        chargeWeapon(play);
        for (const auto& ball : play.model.peekBallsInfoList()) {
            ball->number = 2;
        }
        // This copies the list itself, so the two balls can still be reached after firing has
        // changed the model's list. As the only ones showing 1, they survive while the other 24
        // go.
        const auto spare = play.model.peekBallsInfoList();
        spare[0]->number = 1;
        spare[1]->number = 1;
        play.model.pressSpecialWeaponButton();
        // Two positions fit either order. The frame step finds the two spared balls, or, after the
        // merge, the merged ball and its one replacement.
        const std::vector<Model::BallPosition> positions{{100.0f, 100.0f}, {200.0f, 100.0f}};
        const auto merge = [&] {
            spare[0]->x = 100.0f;
            spare[0]->y = 100.0f;
            spare[1]->x = 200.0f;
            spare[1]->y = 100.0f;
            ASSERT_TRUE(play.trace({spare[0]->id, spare[1]->id}));
            play.model.releaseBall();
        };
        if (mergeFirst) {
            merge();
            play.model.receiveDtAndBallsPosition(0.0f, positions);
        } else {
            play.model.receiveDtAndBallsPosition(0.0f, positions);
            merge();
        }
        EXPECT_EQ(play.model.peekBallsInfoList().size(), 26u);
        EXPECT_EQ(play.model.getAddBallsNumber(), 25)
            << (mergeFirst ? "merge first" : "step first");
    }
}

TEST(TimeUp, DropsTheChainWithoutScoring) {
    Play play;
    play.start();
    // The three balls add up to 9 and are traced but not yet released. A release in time would
    // have been a merge, charging the weapon by 3 of 20, or 15 percent.
    const auto ids = play.arrange({2, 3, 4});
    ASSERT_TRUE(play.trace(ids));
    // A single frame runs past the end by 0.01, and the time left must still read exactly 0 rather
    // than a small negative value.
    play.step(play.model.getTimeLeft() + 0.01f);
    EXPECT_EQ(play.model.getGameStatus(), Status::TimeUp);
    EXPECT_EQ(play.model.getTimeLeft(), 0.0f);
    EXPECT_TRUE(play.model.peekSelectedBallsInfoList().empty());
    EXPECT_EQ(play.model.getPresentPoints(), 0);
    EXPECT_FALSE(play.model.isTouching());
    for (const auto& ball : play.model.peekBallsInfoList()) {
        EXPECT_FALSE(ball->selected);
        EXPECT_TRUE(ball->selectEnable);
    }
    // The finger may lift after time is up. The selection is already gone, so this late release
    // must add neither points nor charge.
    play.model.releaseBall();
    EXPECT_EQ(play.model.getTotalPoints(), 0);
    EXPECT_FLOAT_EQ(play.model.getSpecialWeaponChargedPercent(), 0.0f);
    EXPECT_FALSE(play.model.touchBall(ids[0]));
    EXPECT_FALSE(play.model.hasLastBonus());
}

// Two erasures of five balls each leave one honey, as five is the shortest length that earns one.
// The two merges of five complete the charge at 20 balls and put the combo back to 0.
TEST(LastBonus, UsesLaterHoneysFirstAndTheWeaponLast) {
    Play play;
    play.start();
    for (int i = 0; i < 2; ++i) {
        play.chain({2, 2, 2, 2, 2});
    }
    play.chain(ones(5));
    play.chain(ones(5));
    ASSERT_EQ(play.model.getSpecialWeaponChargedPercent(), 100.0f);
    std::vector<int> honeys;
    for (const auto& ball : play.model.peekBallsInfoList()) {
        if (ball->type != BallType::Normal) {
            honeys.push_back(ball->id);
        }
    }
    ASSERT_EQ(honeys.size(), 2u);
    // Clears the records of the chains above, so that front() in the loop is the honey just
    // launched.
    play.model.getVanishAnimationBallsInfoList();

    play.step(play.model.getTimeLeft() + 0.01f);
    ASSERT_TRUE(play.model.hasLastBonus());
    ASSERT_EQ(play.model.peekLastBonusBallsInfoList().size(), 2u);

    for (int i = 0; i < 2; ++i) {
        const int pointsBefore = play.model.getTotalPoints();
        EXPECT_FALSE(play.model.lastBonusLaunch());
        EXPECT_EQ(play.model.getGameStatus(), Status::LastBonus);
        const auto vanishList = play.model.getVanishAnimationBallsInfoList();
        ASSERT_FALSE(vanishList.empty());
        // Round 0 expects honeys[1] and round 1 expects honeys[0], so the honeys are used from the
        // back of the ball list.
        EXPECT_EQ(vanishList.front()->id, honeys[static_cast<std::size_t>(1 - i)]);
        EXPECT_TRUE(vanishList.front()->atLastBonus);
        int erased = 0;
        // Record 0 is the honey itself, which earns nothing. Of the others, only those with
        // presence unset were erased and count at 7 points each.
        for (std::size_t k = 1; k < vanishList.size(); ++k) {
            erased += vanishList[k]->presence ? 0 : 1;
        }
        EXPECT_EQ(play.model.getTotalPoints() - pointsBefore, 7 * erased)
            << "last-bonus rate, no combo";
        EXPECT_EQ(play.model.getComboCounts(), 0);
        play.step(1.0f / 60.0f);  // the clock keeps ticking below zero during the effects
    }
    EXPECT_TRUE(play.model.hasLastBonus());
    const int pointsBefore = play.model.getTotalPoints();
    // The launch returns false for each honey, true for the weapon, and false again below once
    // nothing is left to use.
    EXPECT_TRUE(play.model.lastBonusLaunch());
    const auto vanishList = play.model.getVanishAnimationBallsInfoList();
    ASSERT_FALSE(vanishList.empty());
    EXPECT_EQ(vanishList.front()->vanishAnimationType, Anim::SpecialWeapon);
    EXPECT_TRUE(vanishList.front()->atLastBonus);
    int destroyed = 0;
    for (const auto& record : vanishList) {
        destroyed += record->presence ? 0 : 1;
    }
    // The weapon pays 15 a ball here, half of its 30 during normal play.
    EXPECT_EQ(play.model.getTotalPoints() - pointsBefore, 15 * destroyed);
    play.step(1.0f / 60.0f);
    EXPECT_EQ(play.model.peekBallsInfoList().size(), 26u);
    EXPECT_FALSE(play.model.hasLastBonus());
    EXPECT_FALSE(play.model.lastBonusLaunch());
}

TEST(Continue, GivesTenSecondsOnceTheClockRunsAgain) {
    Play play(items({5}));
    play.start();
    play.chain({2, 2, 2, 2, 2});
    play.chain({3, 7});
    const int points = play.model.getTotalPoints();
    const int combo = play.model.getComboCounts();
    // This one frame is far longer than the seven-second combo window, yet the combo of 2 must
    // survive it, as the checks after the continue show.
    play.step(play.model.getTimeLeft() + 0.01f);
    ASSERT_EQ(play.model.getGameStatus(), Status::TimeUp);
    ASSERT_TRUE(play.model.hasLastBonus());

    play.model.gameExtend();
    EXPECT_EQ(play.model.getGameExtendCounts(), 1);
    EXPECT_EQ(play.model.getGameStatus(), Status::Ready);
    EXPECT_EQ(play.model.getGamePrevStatus(), Status::Ready);
    EXPECT_EQ(play.model.getTimeLeft(), 10.0f);
    EXPECT_EQ(play.model.getTimeAtStart(), 10.0f);
    // The ten seconds take the place of the 15 that item 5 gave, while the initial time stays at
    // 75.
    EXPECT_EQ(play.model.getExtendTimeOfItem(), 10);
    EXPECT_EQ(play.model.getInitTimeLeft(), 75.0f);
    EXPECT_FALSE(play.model.hasLastBonus());
    EXPECT_EQ(play.model.getTotalPoints(), points);
    EXPECT_EQ(play.model.getComboCounts(), combo);

    // The start delay is counted from zero again, so one second is not enough. The next frame
    // completes it and is charged whole: 10 - 1.5 = 8.5.
    play.step(1.0f);
    EXPECT_EQ(play.model.getGameStatus(), Status::Ready);
    play.step(1.5f);
    EXPECT_EQ(play.model.getGameStatus(), Status::Playing);
    EXPECT_EQ(play.model.getTimeLeft(), 8.5f);
    // Combo 2 still applies: 20 x 1.2 = 24.
    EXPECT_EQ(play.chain({3, 7}), 24) << "the combo carries over the continue";

    play.step(9.6f);
    EXPECT_EQ(play.model.getGameStatus(), Status::TimeUp);
    EXPECT_EQ(play.model.getGamePrevStatus(), Status::Playing);
    EXPECT_EQ(play.model.peekLastBonusBallsInfoList().size(), 1u) << "the honey is found again";
}

TEST(Config, ItemsChangeThePlayParameters) {
    struct Case {
        std::string name;
        ItemSelectedState state;
        float timeLeft;
        float extendTime;
        std::array<int, 8> thresholds;
        float weaponFactor;
        std::array<int, 3> honeyLengths;
        float feverLength;
    };
    const std::array<int, 8> normal{36, 63, 77, 88, 95, 100, 100, 100};
    // Item 2 swaps the whole table. Both tables rise to 100 and stay there, this one from the
    // fourth entry and the normal one from the sixth.
    const std::array<int, 8> small{40, 70, 90, 100, 100, 100, 100, 100};
    const std::vector<Case> cases{
        {"none", items({}), 60.0f, 0.0f, normal, 1.0f, {5, 7, 9}, 10.0f},
        {"items 0, 1, 4 act after the play",
         items({0, 1, 4}),
         60.0f,
         0.0f,
         normal,
         1.0f,
         {5, 7, 9},
         10.0f},
        {"item 2", items({2}), 60.0f, 0.0f, small, 1.0f, {5, 7, 9}, 10.0f},
        {"item 3", items({3}), 60.0f, 0.0f, normal, 1.5f, {5, 7, 9}, 10.0f},
        {"item 5", items({5}), 75.0f, 15.0f, normal, 1.0f, {5, 7, 9}, 10.0f},
        {"item 6", items({6}), 60.0f, 0.0f, normal, 1.0f, {4, 6, 8}, 10.0f},
        {"item 7", items({7}), 60.0f, 0.0f, normal, 1.0f, {5, 7, 9}, 15.0f},
        {"items 5 and 7", items({5, 7}), 75.0f, 15.0f, normal, 1.0f, {5, 7, 9}, 15.0f},
        {"all", items({0, 1, 2, 3, 4, 5, 6, 7}), 75.0f, 15.0f, small, 1.5f, {4, 6, 8}, 15.0f},
        {"short list",
         ItemSelectedState{false, false, false, false, false, true},
         75.0f,
         15.0f,
         normal,
         1.0f,
         {5, 7, 9},
         10.0f},
    };
    for (const Case& c : cases) {
        Play play(c.state);
        const auto& config = play.model.getConfig();
        EXPECT_EQ(play.model.getTimeLeft(), c.timeLeft) << c.name;
        EXPECT_EQ(play.model.getInitTimeLeft(), c.timeLeft) << c.name;
        EXPECT_EQ(play.model.getDefaultTimeLeft(), 60) << c.name;
        EXPECT_EQ(play.model.getExtendTimeOfItem(), static_cast<int>(c.extendTime)) << c.name;
        EXPECT_EQ(config.number_percent, c.thresholds) << c.name;
        EXPECT_EQ(play.model.getSpecialWeaponScaleFactor(), c.weaponFactor) << c.name;
        // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas inside would otherwise split the macro's arguments.
        EXPECT_EQ((std::array<int, 3>{config.subtractionBall_1_threshold,
                                      config.subtractionBall_2_threshold,
                                      config.subtractionBall_3_threshold}),
                  c.honeyLengths)
            << c.name;
        EXPECT_EQ(config.feverModeLength, c.feverLength) << c.name;
        // What no item touches.
        EXPECT_EQ(config.ballsNumber, 26);
        EXPECT_EQ(play.model.getBallsAddingPointsMaxThreshold(), 10);
        EXPECT_EQ(config.feverPointsThreshold, 30.0f);
        EXPECT_EQ(play.model.getFeverModeGainTime(), 5);
        EXPECT_EQ(config.comboDurationTime, 7.0f);
        EXPECT_EQ(config.specialWeaponThreshold, 20.0f);
        EXPECT_EQ(config.continueAmounts, 10.0f);
        EXPECT_EQ(config.remainingTimeForShuffle, 1.0f);
        EXPECT_EQ(config.getCoinsNumber_chain, (std::array<int, 9>{0, 0, 0, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(play.model.getCoinsChainThreshold(), 5);
        EXPECT_EQ(play.model.peekBallsInfoList().size(), 26u);
    }
}

}  // namespace
