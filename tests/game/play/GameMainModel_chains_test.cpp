/*
 * Tests the model's rules for chains, rare honeys, the shuffle and the making of new balls, with
 * no scene attached. A test lays out numbers and places, touches and releases balls as a player
 * would, then reads the ball list, the vanish list and the counters. The vanish list and the count
 * of added balls are handed over once: reading them empties them, so a test that wants only its
 * own changes must first take what earlier chains left. Random draws are scripted or seeded where
 * exact values matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModelTestKit.h"

using namespace modeltest;

namespace {

// One released chain and what must come of it. The chain is traced in the order of numbers, so its
// last entry is the ball that may stay.
struct ResolutionCase {
    std::string name;
    ItemSelectedState state;
    std::vector<int> numbers;
    // Balls that leave the jar: the chain's length, less one if the last ball stays.
    int vanished;
    Anim animation;
    bool lastStays;
    // This and lastNumber are compared only when the last ball stays.
    BallType lastType;
    int lastNumber;
    // In the erasing cases below, each ball beyond the fourth brings one coin: 5 balls give 1, 10
    // give 6.
    int coins;
    // In the cases below an erased chain scores 5 x length²: 2 balls give 20, 5 give 125, 10 give
    // 500. A merged chain scores just its sum.
    int points;
};

// A case reads as its name and chain in the test's output, not as a dump of its bytes.
void PrintTo(const ResolutionCase& c, std::ostream* os) {
    *os << c.name << " (chain";
    for (int n : c.numbers) *os << ' ' << n;
    *os << ')';
}

class ChainResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ChainResolution, ReleasedChainResolvesAndIsReplaced) {
    const ResolutionCase& c = GetParam();
    Play play(c.state);
    play.start();
    const std::vector<int> ids = play.arrange(c.numbers);
    ASSERT_TRUE(play.trace(ids));
    ASSERT_EQ(play.model.getAddBallsNumber(), 0);
    // Ids are given out in sequence, so this is the id of the first replacement ball.
    const int nextId = play.model.getBallsNumber();

    play.model.releaseBall();

    const auto vanishList = play.model.getVanishAnimationBallsInfoList();
    // The list covers the whole chain, including a last ball that stays in the jar.
    ASSERT_EQ(vanishList.size(), c.numbers.size());
    EXPECT_EQ(vanishList.front()->vanishAnimationType, c.animation);
    EXPECT_EQ(vanishList.front()->chainLength, static_cast<int>(c.numbers.size()));
    EXPECT_EQ(play.model.getAddBallsNumber(), c.vanished);
    EXPECT_EQ(play.model.getTotalPoints(), c.points);
    EXPECT_EQ(play.model.getCoinsNumber(), c.coins);

    // The jar keeps its 26 balls: the vanished ones leave, as many new ones follow in id order.
    const auto& balls = play.model.peekBallsInfoList();
    ASSERT_EQ(balls.size(), 26u);
    for (int i = 0; i < c.vanished; ++i) {
        // With 26 balls and 4 vanished, i = 0 looks at index 22 and i = 3 at index 25, so the
        // newcomers fill the end in rising id order.
        EXPECT_EQ(balls[balls.size() - static_cast<std::size_t>(c.vanished - i)]->id, nextId + i);
    }
    // Leaves out the last ball, whose fate depends on the case.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        EXPECT_EQ(play.ball(ids[i]), nullptr) << "ball " << i << " should have vanished";
        // The vanish list keeps the order of the chain, so index i is the same ball in both.
        EXPECT_FALSE(vanishList[i]->presence);
    }
    const auto last = play.ball(ids.back());
    // An ASSERT, because the checks that follow describe a ball that is expected to be there.
    ASSERT_EQ(last != nullptr, c.lastStays);
    if (last) {
        EXPECT_EQ(last->type, c.lastType);
        EXPECT_EQ(last->number, c.lastNumber);
        EXPECT_FALSE(last->selected);
    }
    for (const auto& ball : balls) {
        // While a chain is being built, balls that cannot follow are barred; the release has to
        // open all of them again.
        EXPECT_TRUE(ball->selectEnable);
    }
    EXPECT_TRUE(play.model.peekSelectedBallsInfoList().empty());
    EXPECT_EQ(play.model.getPresentPoints(), 0);
}

const std::vector<int> ones(int n) {
    return std::vector<int>(static_cast<std::size_t>(n), 1);
}

// Chains that reach 10 are erased, and long ones turn their last ball into a rare honey: 5 balls
// give strength 1, 7 give 2, 9 or more give 3. With item 6 each step comes one ball earlier, at 4,
// 6 and 8. Chains below 10 merge into the last ball, which takes the sum: 2 + 3 + 1 leaves a 6.
INSTANTIATE_TEST_SUITE_P(Chains, ChainResolution,
                         ::testing::Values(ResolutionCase{"ThreeAndSevenErase",
                                                          items({}),
                                                          {3, 7},
                                                          2,
                                                          Anim::Erase,
                                                          false,
                                                          BallType::Normal,
                                                          0,
                                                          0,
                                                          20},
                                           ResolutionCase{"FourBallsEraseWithoutHoney",
                                                          items({}),
                                                          {1, 2, 3, 4},
                                                          4,
                                                          Anim::Erase,
                                                          false,
                                                          BallType::Normal,
                                                          0,
                                                          0,
                                                          80},
                                           ResolutionCase{"FiveTwosLeaveHoneyOfOne",
                                                          items({}),
                                                          {2, 2, 2, 2, 2},
                                                          4,
                                                          Anim::Erase,
                                                          true,
                                                          BallType::SubtractionBall1,
                                                          0,
                                                          1,
                                                          125},
                                           ResolutionCase{"SevenLeaveHoneyOfTwo",
                                                          items({}),
                                                          {1, 1, 1, 1, 2, 2, 2},
                                                          6,
                                                          Anim::Erase,
                                                          true,
                                                          BallType::SubtractionBall2,
                                                          0,
                                                          3,
                                                          245},
                                           ResolutionCase{"NineLeaveHoneyOfThree",
                                                          items({}),
                                                          {1, 1, 1, 1, 1, 1, 1, 1, 2},
                                                          8,
                                                          Anim::Erase,
                                                          true,
                                                          BallType::SubtractionBall3,
                                                          0,
                                                          5,
                                                          405},
                                           ResolutionCase{"TenOnesLeaveHoneyOfThree", items({}),
                                                          ones(10), 9, Anim::Erase, true,
                                                          BallType::SubtractionBall3, 0, 6, 500},
                                           ResolutionCase{"ItemSixFourLeaveHoneyOfOne",
                                                          items({6}),
                                                          {1, 2, 3, 4},
                                                          3,
                                                          Anim::Erase,
                                                          true,
                                                          BallType::SubtractionBall1,
                                                          0,
                                                          0,
                                                          80},
                                           ResolutionCase{"ItemSixSixLeaveHoneyOfTwo",
                                                          items({6}),
                                                          {1, 1, 1, 2, 2, 3},
                                                          5,
                                                          Anim::Erase,
                                                          true,
                                                          BallType::SubtractionBall2,
                                                          0,
                                                          2,
                                                          180},
                                           ResolutionCase{"ItemSixEightLeaveHoneyOfThree",
                                                          items({6}),
                                                          {1, 1, 1, 1, 1, 1, 2, 2},
                                                          7,
                                                          Anim::Erase,
                                                          true,
                                                          BallType::SubtractionBall3,
                                                          0,
                                                          4,
                                                          320},
                                           ResolutionCase{"TwoThreeOneMergeIntoSix",
                                                          items({}),
                                                          {2, 3, 1},
                                                          2,
                                                          Anim::Merge,
                                                          true,
                                                          BallType::Normal,
                                                          6,
                                                          0,
                                                          6},
                                           ResolutionCase{"FourFiveMergeIntoNine",
                                                          items({}),
                                                          {4, 5},
                                                          1,
                                                          Anim::Merge,
                                                          true,
                                                          BallType::Normal,
                                                          9,
                                                          0,
                                                          9}),
                         [](const auto& param) { return param.param.name; });

TEST(ChainBuilding, SumPastTheTargetIsRefused) {
    Play play;
    play.start();
    const auto ids = play.arrange({5, 6});
    EXPECT_TRUE(play.model.touchBall(ids[0]));
    // Touching the 5 already bars the 6, since 5 + 6 = 11 passes the target of 10.
    EXPECT_FALSE(play.ball(ids[1])->selectEnable);
    EXPECT_FALSE(play.model.touchBall(ids[1]));
    // A refused touch leaves the chain and its sum as they were.
    EXPECT_EQ(play.chainIds(), std::vector<int>{ids[0]});
    EXPECT_EQ(play.model.getPresentPoints(), 5);
}

TEST(ChainBuilding, NeighboursMustBeWithinReachOfTheLastBall) {
    struct Case {
        float dx;
        float dy;
        bool accepted;
    };
    // The reach is 150 with the limit included, measured in a straight line: (106, 106) is about
    // 149.9 away and accepted, (107, 107) about 151.3 and refused.
    for (const Case c :
         {Case{150.0f, 0.0f, true}, Case{0.0f, -150.0f, true}, Case{106.0f, 106.0f, true},
          Case{150.5f, 0.0f, false}, Case{107.0f, 107.0f, false}}) {
        Play play;
        play.start();
        // 3 + 7 is exactly 10, so the sum never stands in the way and only the distance decides.
        const auto ids = play.arrange({3, 7}, {{500.0f, 500.0f}, {500.0f + c.dx, 500.0f + c.dy}});
        ASSERT_TRUE(play.model.touchBall(ids[0]));
        EXPECT_EQ(play.model.touchBall(ids[1]), c.accepted) << c.dx << "," << c.dy;
    }
}

TEST(ChainBuilding, DistanceIsMeasuredFromTheLastBallNotTheFirst) {
    Play play;
    play.start();
    // 1 at 0, 2 at 140, 3 at 280: the 3 is out of the first ball's reach but next to the last.
    const auto ids = play.arrange({1, 2, 3}, {{0.0f, 0.0f}, {140.0f, 0.0f}, {280.0f, 0.0f}});
    EXPECT_TRUE(play.trace(ids));
    EXPECT_EQ(play.chainIds(), ids);
}

TEST(ChainBuilding, MovingBackOnlyUndoesTheLastStep) {
    struct Case {
        std::vector<int> touches;  // indices into the arranged balls
        std::vector<int> chain;
        int sum;
    };
    // Touching the ball before the last takes the last one off: 0 1 2 1 leaves 0 1 with sum 3, and
    // going on to 0 leaves just 0. Touching a ball further back, or the last ball again, changes
    // nothing.
    for (const Case& c : {Case{{0, 1, 2, 1}, {0, 1}, 3}, Case{{0, 1, 2, 1, 0}, {0}, 1},
                          Case{{0, 1, 2, 0}, {0, 1, 2}, 6}, Case{{0, 1, 2, 2}, {0, 1, 2}, 6},
                          Case{{0, 0}, {0}, 1}}) {
        Play play;
        play.start();
        const auto ids = play.arrange({1, 2, 3});
        for (const int t : c.touches) {
            play.model.touchBall(ids[static_cast<std::size_t>(t)]);
        }
        std::vector<int> expected;
        for (const int t : c.chain) {
            expected.push_back(ids[static_cast<std::size_t>(t)]);
        }
        EXPECT_EQ(play.chainIds(), expected);
        EXPECT_EQ(play.model.getPresentPoints(), c.sum);
        // The marks on the balls must follow the chain, so a ball that was undone has to lose its
        // mark.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const bool inChain =
                std::find(expected.begin(), expected.end(), ids[i]) != expected.end();
            EXPECT_EQ(play.ball(ids[i])->selected, inChain);
        }
    }
}

// Makes a rare honey of strength 1 from five 2s; returns its id.
int makeHoney(Play& play, std::vector<int> numbers = {2, 2, 2, 2, 2}) {
    const auto ids = play.arrange(numbers);
    play.trace(ids);
    play.model.releaseBall();
    // This and the next call take what the chain left waiting, so the caller's later reads show
    // only its own changes.
    play.model.getVanishAnimationBallsInfoList();
    play.model.getAddBallsNumber();
    // The honey forms in the chain's last ball and keeps its id.
    return ids.back();
}

TEST(ChainBuilding, RareHoneyIsAlwaysAChainOfOne) {
    Play play;
    play.start();
    const int honey = makeHoney(play);
    // The honey sits at the row's end (x = 500); a 3 and a 4 lie next to it.
    const auto placeNormals = [&] {
        // One place per ball in list order, since the model matches places to balls by index.
        std::vector<Model::BallPosition> positions;
        std::vector<int> ids;
        int far = 0;
        for (const auto& ball : play.model.peekBallsInfoList()) {
            if (ball->id == honey) {
                positions.push_back({500.0f, 100.0f});
            } else if (ball->type == BallType::Normal && ids.size() < 2) {
                // The number is worked out before the id is stored and the place after it, so the
                // 3 goes to x = 600 and the 4 to x = 700.
                ball->number = 3 + static_cast<int>(ids.size());
                ids.push_back(ball->id);
                positions.push_back({500.0f + 100.0f * static_cast<float>(ids.size()), 100.0f});
            } else {
                // The remaining balls stand far away and 400 apart, out of reach of these three
                // and of each other.
                positions.push_back({3000.0f + 400.0f * static_cast<float>(far++), 3000.0f});
            }
        }
        play.model.receiveDtAndBallsPosition(0.0f, positions);
        return ids;
    };
    const auto normals = placeNormals();

    ASSERT_TRUE(play.model.touchBall(normals[0]));
    EXPECT_FALSE(play.ball(honey)->selectEnable);
    EXPECT_FALSE(play.model.touchBall(honey)) << "a honey may not join a chain";
    // Releasing a single normal ball has no effect but to end the chain, which clears the way for
    // touching the honey.
    play.model.releaseBall();

    ASSERT_TRUE(play.model.touchBall(honey));
    EXPECT_TRUE(play.model.isSpecialBallSelected());
    EXPECT_FALSE(play.model.touchBall(normals[0])) << "nothing may follow a honey";
    EXPECT_EQ(play.chainIds(), std::vector<int>{honey});
}

TEST(ChainBuilding, TappingANormalBallChangesNothing) {
    Play play;
    play.start();
    const auto ids = play.arrange({4});
    const auto before = play.model.getBallsInfoList();
    ASSERT_TRUE(play.model.touchBall(ids[0]));
    play.model.releaseBall();
    // The lists hold pointers, so this shows the same records in the same order; number and mark
    // need their own checks below.
    EXPECT_EQ(play.model.getBallsInfoList(), before);
    EXPECT_EQ(play.ball(ids[0])->number, 4);
    EXPECT_FALSE(play.ball(ids[0])->selected);
    EXPECT_TRUE(play.model.getVanishAnimationBallsInfoList().empty());
    EXPECT_EQ(play.model.getAddBallsNumber(), 0);
    EXPECT_EQ(play.model.getTotalPoints(), 0);
    EXPECT_EQ(play.model.getComboCounts(), 0);
    EXPECT_EQ(play.model.getSpecialWeaponChargedPercent(), 0.0f);
}

TEST(ChainBuilding, ATapLeavesAWaitingVanishListAsItWas) {
    Play play;
    play.start();
    play.trace(play.arrange({3, 7}));
    play.model.releaseBall();
    // The scene has not taken the erased pair yet when a lone ball is tapped.
    const auto ids = play.arrange({4});
    play.model.touchBall(ids[0]);
    play.model.releaseBall();
    const auto vanishList = play.model.getVanishAnimationBallsInfoList();
    // The second release must neither empty the waiting list nor overwrite its chain length with
    // 1.
    ASSERT_EQ(vanishList.size(), 2u);
    EXPECT_EQ(vanishList.front()->chainLength, 2);
}

TEST(RareHoney, TappedHoneyLowersOrErasesEveryNormalBallButNoHoney) {
    Play play;
    play.start();
    const int weakHoney = makeHoney(play);
    // Seven balls give a honey of strength 2. The weaker one stays in the jar to show that honeys
    // do not affect each other.
    const int honey = makeHoney(play, {1, 1, 1, 1, 2, 2, 2});
    ASSERT_EQ(play.ball(honey)->type, BallType::SubtractionBall2);
    // Let the combo of the two chains lapse, so the honey's points carry no combo bonus.
    for (int i = 0; i < 16; ++i) {
        play.step(0.5f);
    }
    ASSERT_EQ(play.model.getComboCounts(), 0);

    std::vector<std::pair<int, int>> before;  // id, number of every normal ball
    int number = 1;
    for (const auto& ball : play.model.peekBallsInfoList()) {
        if (ball->type == BallType::Normal) {
            // Runs through 1 to 9 again and again, so each starting number occurs. The 24 normal
            // balls get two full rounds and then 1 to 6, which makes six balls of 2 or less.
            ball->number = number;
            before.emplace_back(ball->id, number);
            number = number % 9 + 1;
        }
    }
    // The two chains that made the honeys have already earned coins and points, so only the
    // differences count.
    const int coinsBefore = play.model.getCoinsNumber();
    const int pointsBefore = play.model.getTotalPoints();

    ASSERT_TRUE(play.model.touchBall(honey));
    play.model.releaseBall();

    int erased = 0;
    for (const auto& [id, old] : before) {
        const auto ball = play.ball(id);
        // Strength 2 takes 2 from every number: 1 and 2 have nothing left and are erased, 3
        // becomes 1 and 9 becomes 7.
        if (old <= 2) {
            EXPECT_EQ(ball, nullptr) << "a " << old << " should be erased";
            ++erased;
        } else {
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(ball->number, old - 2);
        }
    }
    EXPECT_EQ(play.ball(honey), nullptr);
    ASSERT_NE(play.ball(weakHoney), nullptr);
    // A honey's number is 0 and must not be lowered further.
    EXPECT_EQ(play.ball(weakHoney)->number, 0);
    EXPECT_EQ(play.ball(weakHoney)->type, BallType::SubtractionBall1);

    const auto vanishList = play.model.getVanishAnimationBallsInfoList();
    // Balls that are only lowered are listed too, as is the honey itself: 24 + 1 records.
    ASSERT_EQ(vanishList.size(), before.size() + 1);
    EXPECT_EQ(vanishList.front()->id, honey);
    EXPECT_EQ(vanishList.front()->vanishAnimationType, Anim::Subtraction);
    EXPECT_FALSE(vanishList.front()->atLastBonus);
    EXPECT_EQ(vanishList.front()->chainLength, 1);
    int coins = 0;
    for (const auto& record : vanishList) {
        EXPECT_TRUE(record->coinsNumber == 0 || !record->presence)
            << "only erased balls carry coins";
        // The honey's own entry is left out of the sum; the gain must come from the erased balls
        // alone.
        coins += record->id == honey ? 0 : record->coinsNumber;
    }
    EXPECT_EQ(play.model.getCoinsNumber() - coinsBefore, coins);
    // 15 points for each erased ball: six of them give 90.
    EXPECT_EQ(play.model.getTotalPoints() - pointsBefore, 15 * erased);
    EXPECT_EQ(play.model.getComboCounts(), 1);
    // The honey is used up and replaced as well, hence the extra ball.
    EXPECT_EQ(play.model.getAddBallsNumber(), erased + 1);
    EXPECT_EQ(play.model.peekBallsInfoList().size(), 26u);
}

TEST(Shuffle, HoldingTheHoleOneSecondReplacesEveryNormalBall) {
    Play play;
    play.start();
    const int honey = makeHoney(play);
    play.model.touchCenter();
    // Any ball would do here, as the held hole refuses every touch.
    EXPECT_FALSE(play.model.touchBall(play.model.peekBallsInfoList().front()->id))
        << "no chain while the hole is held";
    play.step(0.9f);
    // The two holds of 0.9 s add up to 1.8 s, so a timer that ran on after the release would have
    // shuffled already.
    play.model.releaseCenter();
    play.model.touchCenter();
    play.step(0.9f);
    ASSERT_EQ(play.model.getVanishAnimationBallsInfoList().size(), 0u)
        << "letting go restores the full second";

    const int oldIds = play.model.getBallsNumber();
    const int coinsBefore = play.model.getCoinsNumber();
    // Continues the second hold to 1.1 s, just past the full second.
    play.step(0.2f);
    EXPECT_FALSE(play.model.isCenterSelected());
    const auto vanishList = play.model.getVanishAnimationBallsInfoList();
    // 26 balls less the honey, which a shuffle leaves alone.
    ASSERT_EQ(vanishList.size(), 25u);
    EXPECT_EQ(vanishList.front()->vanishAnimationType, Anim::Shuffle);
    for (const auto& record : vanishList) {
        EXPECT_FALSE(record->presence);
        // Each shuffled ball pays one coin, which makes the 25 coins checked below.
        EXPECT_EQ(record->coinsNumber, 1);
    }
    EXPECT_EQ(play.model.getCoinsNumber() - coinsBefore, 25);
    EXPECT_EQ(play.model.getAddBallsNumber(), 25);
    const auto& balls = play.model.peekBallsInfoList();
    ASSERT_EQ(balls.size(), 26u);
    for (const auto& ball : balls) {
        EXPECT_TRUE(ball->id == honey || ball->id >= oldIds);
    }
}

TEST(Creation, StartBallsLieOnTheTurnedSpiral) {
    auto random = std::make_shared<ScriptedRandom>();
    random->queue({90});  // angle offset
    Model model(items({}), random);
    const auto& balls = model.peekBallsInfoList();
    ASSERT_EQ(balls.size(), 26u);
    // Ball 0: radius 0.25 at 90 x 44 degrees = 3960 = 0 mod 360; ball 5: radius 0.30 at 95 x 44 =
    // 4180 = 220 degrees.
    EXPECT_NEAR(balls[0]->initX, 0.75f, 1e-6f);
    // The sine of 0 is 0, so ball 0 lies level with the middle.
    EXPECT_NEAR(balls[0]->initY, 0.5f, 1e-6f);
    EXPECT_NEAR(balls[5]->initX, 0.30 * std::cos(220.0 * 3.14159265358979 / 180.0) + 0.5, 1e-6);
    // The vertical part is flattened by 0.5625, which puts ball 5 at about (0.270, 0.392).
    EXPECT_NEAR(balls[5]->initY, 0.30 * std::sin(220.0 * 3.14159265358979 / 180.0) * 0.5625 + 0.5,
                1e-6);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(balls[static_cast<std::size_t>(i)]->id, i);
        EXPECT_EQ(balls[static_cast<std::size_t>(i)]->velocityX, 0.0f);
        // Until a scene reports places, a ball's current position is its starting one.
        EXPECT_EQ(balls[static_cast<std::size_t>(i)]->x, balls[static_cast<std::size_t>(i)]->initX);
    }
    // The angle offset is drawn first, then one number per start ball, every one in [0, 99].
    ASSERT_EQ(random->ranges.size(), 27u);
    EXPECT_EQ(random->ranges[0], std::make_pair(0, 359));
    for (std::size_t i = 1; i < random->ranges.size(); ++i) {
        EXPECT_EQ(random->ranges[i], std::make_pair(0, 99));
    }
}

TEST(Creation, ReplacementBallsFallInFromASideWithTheirNumber) {
    struct Case {
        ItemSelectedState state;
        // The order of the draws matters, since each value is given to whichever draw comes next.
        std::vector<int> draws;  // r1 .. r5, then the number draw
        float initX, initY, velocityX, velocityY;
        // The last draw, 0 to 99, falls into bands. Without items 0 to 35 gives 1, and 36 starts
        // the 2s; the rows test edges such as 87 and 88, where 4 turns into 5. With item 2 the
        // bands end at 39, 69, 89 and 99 and give only 1 to 4.
        int number;
    };
    // In these rows r1 picks the side, 1 being the right, and r2 moves the start outwards by
    // 0.0003 a step: 1.04 + 99 x 0.0003 = 1.0697. r3 picks above or below the middle and r4 the
    // offset: 0.5 + 99 x 0.0015 = 0.6485. r5 sets the speed, 0.25 + 4 x 0.0625 = 0.5, always
    // heading inwards across the screen.
    const std::vector<Case> cases{
        {items({}), {0, 0, 0, 0, 0, 0}, -0.04f, 0.5f, 0.25f, 0.25f, 1},
        {items({}), {1, 99, 1, 100 - 1, 4, 35}, 1.0697f, 0.6485f, -0.5f, 0.5f, 1},
        {items({}), {2, 50, 0, 100 - 1, 3, 36}, -0.055f, 0.3515f, 0.4375f, -0.4375f, 2},
        {items({}), {0, 0, 1, 50, 0, 63}, -0.04f, 0.575f, 0.25f, 0.25f, 3},
        {items({}), {0, 0, 0, 0, 0, 87}, -0.04f, 0.5f, 0.25f, 0.25f, 4},
        {items({}), {0, 0, 0, 0, 0, 88}, -0.04f, 0.5f, 0.25f, 0.25f, 5},
        {items({}), {0, 0, 0, 0, 0, 95}, -0.04f, 0.5f, 0.25f, 0.25f, 6},
        {items({}), {0, 0, 0, 0, 0, 99}, -0.04f, 0.5f, 0.25f, 0.25f, 6},
        {items({2}), {0, 0, 0, 0, 0, 39}, -0.04f, 0.5f, 0.25f, 0.25f, 1},
        {items({2}), {0, 0, 0, 0, 0, 40}, -0.04f, 0.5f, 0.25f, 0.25f, 2},
        {items({2}), {0, 0, 0, 0, 0, 89}, -0.04f, 0.5f, 0.25f, 0.25f, 3},
        {items({2}), {0, 0, 0, 0, 0, 99}, -0.04f, 0.5f, 0.25f, 0.25f, 4},
    };
    for (const Case& c : cases) {
        Play play(c.state);
        // Queued only after the model exists, because making the start balls uses up draws of its
        // own.
        play.random->queue(c.draws);
        const std::size_t drawsBefore = play.random->ranges.size();
        play.model.addBallsInfo(1);
        const auto& ball = *play.model.peekBallsInfoList().back();
        // The start balls have ids 0 to 25.
        EXPECT_EQ(ball.id, 26);
        EXPECT_NEAR(ball.initX, c.initX, 1e-5f);
        EXPECT_NEAR(ball.initY, c.initY, 1e-5f);
        EXPECT_FLOAT_EQ(ball.velocityX, c.velocityX);
        EXPECT_FLOAT_EQ(ball.velocityY, c.velocityY);
        EXPECT_EQ(ball.number, c.number) << "draw " << c.draws.back();
        // Exactly six draws per ball; one more or fewer would shift the meaning of every later
        // draw.
        EXPECT_EQ(play.random->ranges.size() - drawsBefore, 6u);
    }
}

TEST(Creation, NewBallsFollowTheNumberDistribution) {
    struct Case {
        ItemSelectedState state;
        std::vector<double> shares;  // of numbers 1, 2, ...; every other number never appears
    };
    for (const Case& c : {Case{items({}), {0.36, 0.27, 0.14, 0.11, 0.07, 0.05}},
                          Case{items({2}), {0.40, 0.30, 0.20, 0.10}}}) {
        Play play(c.state, 2024);
        constexpr int draws = 40000;
        for (int i = 0; i < draws / 100; ++i) {
            play.model.addBallsInfo(100);
        }
        // Ten slots, so that a number from 1 to 9 is its own index.
        std::vector<int> counts(10, 0);
        const auto& balls = play.model.peekBallsInfoList();
        // Skips the 26 start balls and counts only those added here.
        for (std::size_t i = 26; i < balls.size(); ++i) {
            ++counts[static_cast<std::size_t>(balls[i]->number)];
        }
        for (std::size_t n = 1; n <= 9; ++n) {
            const double expected = n <= c.shares.size() ? c.shares[n - 1] : 0.0;
            const double seen = static_cast<double>(counts[n]) / draws;
            if (expected == 0.0) {
                // A number with no share must not turn up even once, so no tolerance applies.
                EXPECT_EQ(counts[n], 0) << "number " << n;
            } else {
                // Over 40000 draws a share of 0.36 has a standard deviation of about 0.0024, so
                // 0.012 allows about five of them.
                EXPECT_NEAR(seen, expected, 0.012) << "number " << n;
            }
        }
    }
}

}  // namespace

namespace {

TEST(Creation, NewBallsTakeFreshRecordsAndNeverOnesTheSceneStillHolds) {
    Play play;
    play.start();
    play.chain({3, 7});
    // Stands for a scene still animating these two balls: the pointers keep the records alive
    // after the model has dropped them.
    const Model::BallInfoList held = play.model.getVanishAnimationBallsInfoList();
    ASSERT_EQ(held.size(), 2u);
    // More chains erase and replace balls; their vanish lists are let go at once.
    for (int round = 0; round < 6; ++round) {
        play.chain({2, 3, 5});
        play.model.getVanishAnimationBallsInfoList();
        play.model.getAddBallsNumber();
        play.step(0.0f);
        for (const auto& record : play.model.peekBallsInfoList()) {
            for (const auto& old : held) {
                // Compares addresses, not ids: a record reused for a new ball would change under
                // the scene's hands.
                EXPECT_NE(record.get(), old.get()) << "round " << round;
            }
            EXPECT_TRUE(record->presence);
            // A new ball must start with clean marks, whatever record it was given.
            EXPECT_FALSE(record->vanishing);
            EXPECT_FALSE(record->selected);
            if (record->type == BallType::Normal) {
                EXPECT_EQ(record->coinsNumber, 0);
                EXPECT_GE(record->number, 1);
            }
        }
    }
    // The held records still have to describe the erased balls after six rounds of replacements.
    for (const auto& old : held) {
        EXPECT_FALSE(old->presence);
        EXPECT_TRUE(old->vanishing);
    }
}

TEST(Clock, TheSamePlacesReportedAfterTheListChangedAreCopiedToTheRecordsNowThere) {
    Play play;
    play.start();
    std::vector<Model::BallPosition> places;
    for (std::size_t i = 0; i < play.model.peekBallsInfoList().size(); ++i) {
        // Rows of six, 100 apart, so index 6 lies at (0, 100), straight below or above index 0.
        places.push_back({100.0f * static_cast<float>(i % 6), 100.0f * static_cast<float>(i / 6)});
    }
    play.model.receiveDtAndBallsPosition(0.0f, places);
    // Erasing the first and third records shifts the others down and adds two at the end.
    const auto& balls = play.model.peekBallsInfoList();
    balls[0]->number = 4;
    balls[1]->number = 2;
    balls[6]->number = 4;
    // 4 + 2 + 4 makes 10, and the step from (100, 0) to (0, 100) is about 141, within reach.
    ASSERT_TRUE(play.trace({balls[0]->id, balls[1]->id, balls[6]->id}));
    play.model.releaseBall();
    // The places are the same as last time, but other records now stand at these indices. Skipping
    // the copy because nothing seems to have moved would leave them with their old places.
    play.model.receiveDtAndBallsPosition(0.0f, places);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(play.model.peekBallsInfoList().size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(play.model.peekBallsInfoList()[i]->x, places[i].x) << i;
        EXPECT_EQ(play.model.peekBallsInfoList()[i]->y, places[i].y) << i;
    }
}

}  // namespace
