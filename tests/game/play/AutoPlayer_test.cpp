/*
 * Tests the bot that plays the game and the runner that plays whole games with it. planNextMove
 * reads a Model and returns a plan, a list of steps such as touching, moving and releasing, and
 * AutoPlayerModelRunner carries plans out on the model. Single plans are checked on jars laid out
 * by hand, and the chain search against a plain search of every path. Whole plays are checked by
 * their results and by a second copy of the ball list that is updated only from what the model
 * announces.
 */
#include "game/play/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ModelTestKit.h"
#include "game/play/AutoPlayerModelRunner.h"

using namespace modeltest;

namespace {

using Kind = AutoPlayerStep::Kind;

// Drops ball ids and times, so a plan's shape can be compared without knowing which balls it uses.
std::vector<Kind> kinds(const AutoPlayerPlan& plan) {
    std::vector<Kind> result;
    for (const auto& step : plan.steps) {
        result.push_back(step.kind);
    }
    return result;
}

TEST(AutoPlayer, TracesTheLongestChainThatReachesTheTarget) {
    Play play;
    // Both groups add up to 10, but they lie 400 apart and the reach is 150, so they cannot join
    // and the planner has to choose between them.
    play.start();
    // A row 1 2 3 4 next to a 3 7 pair: the four-ball chain scores more.
    const auto ids = play.arrange({3, 7, 1, 2, 3, 4}, {{100.0f, 500.0f},
                                                       {200.0f, 500.0f},
                                                       {100.0f, 100.0f},
                                                       {200.0f, 100.0f},
                                                       {300.0f, 100.0f},
                                                       {400.0f, 100.0f}});
    const auto numbersBefore = [&] {
        std::vector<int> numbers;
        for (const auto& ball : play.model.peekBallsInfoList()) {
            numbers.push_back(ball->number);
        }
        return numbers;
    };
    const auto before = numbersBefore();
    const AutoPlayerPlan plan = AutoPlayer().planNextMove(play.model);
    EXPECT_EQ(numbersBefore(), before) << "planning changes nothing";
    // The planner must not leave a trial chain selected in the model it was given.
    EXPECT_TRUE(play.model.peekSelectedBallsInfoList().empty());

    // One touch for the first ball, one move for each of the other three, then the release.
    ASSERT_EQ(kinds(plan), (std::vector<Kind>{Kind::TouchDown, Kind::MoveTo, Kind::MoveTo,
                                              Kind::MoveTo, Kind::Release}));
    std::vector<int> traced;
    for (const auto& step : plan.steps) {
        // Steps that concern no ball carry a negative id and are left out here.
        if (step.ballId >= 0) {
            traced.push_back(step.ballId);
        }
    }
    std::vector<int> expected{ids[2], ids[3], ids[4], ids[5]};
    // The chain can be traced from either end, 1 2 3 4 or 4 3 2 1, and both are equally good, so
    // the expected order is turned to match the plan's first ball.
    if (traced.front() != expected.front()) {
        std::reverse(expected.begin(), expected.end());
    }
    EXPECT_EQ(traced, expected);
}

// The longest chain by trying every path, for jars small enough to afford it.
std::size_t longestChainByEveryPath(const std::vector<int>& numbers,
                                    const std::vector<Model::BallPosition>& places, int target) {
    // Marks the balls on the current path, so that no ball is used twice in it.
    std::vector<bool> used(numbers.size(), false);
    std::size_t longest = 0;
    // A lambda cannot call itself by name, so it is passed to itself as the first argument.
    const auto grow = [&](auto& self, std::size_t last, int sum, std::size_t length) -> void {
        // The path ends here because the numbers are at least 1 and another ball would overshoot.
        // A single ball that already equals the target is no chain, hence the minimum of two.
        if (sum == target) {
            longest = length >= 2 ? std::max(longest, length) : longest;
            return;
        }
        for (std::size_t next = 0; next < numbers.size(); ++next) {
            const float dx = places[next].x - places[last].x;
            const float dy = places[next].y - places[last].y;
            // Compares squared lengths, so a distance of exactly 150 is still within reach.
            if (!used[next] && sum + numbers[next] <= target &&
                dx * dx + dy * dy <= 150.0f * 150.0f) {
                used[next] = true;
                self(self, next, sum + numbers[next], length + 1);
                // Frees the ball again, so that sibling paths through other neighbours may use it.
                used[next] = false;
            }
        }
    };
    for (std::size_t start = 0; start < numbers.size(); ++start) {
        used[start] = true;
        grow(grow, start, numbers[start], 1);
        used[start] = false;
    }
    // Stays 0 when no path reaches the target, which matches the empty chain the player returns in
    // that case.
    return longest;
}

TEST(AutoPlayer, CutSearchFindsAsLongAChainAsTryingEveryPath) {
    // Small numbers on a tight grid give many paths, the case the search's bound must not cut
    // wrongly; the budget is out of the way so that only the bound limits the search.
    AutoPlayer::Settings settings;
    settings.searchBudget = 1 << 30;
    const AutoPlayer player(settings);
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        Play play(items({}), seed);
        play.start();
        std::mt19937 draw(seed);
        // Gives 6 to 14 balls: seed 9 makes 6 and seed 8 makes 14.
        const std::size_t count = 6 + seed % 9;
        std::vector<int> numbers;
        std::vector<Model::BallPosition> places;
        for (std::size_t i = 0; i < count; ++i) {
            // Six draws in ten give a 1, the others a number from 2 to 6; many ones make for long
            // chains.
            numbers.push_back(std::uniform_int_distribution<int>(0, 9)(draw) < 6
                                  ? 1
                                  : std::uniform_int_distribution<int>(2, 6)(draw));
            // Rows of four, 100 apart: i = 5 lies at (200, 200). Direct and diagonal neighbours
            // (100 and about 141) are within reach, a ball two columns away (200) is not.
            places.push_back({100.0f + 100.0f * static_cast<float>(i % 4),
                              100.0f + 100.0f * static_cast<float>(i / 4)});
        }
        play.arrange(numbers, places);
        const int target = play.model.getBallsAddingPointsMaxThreshold();

        const std::vector<int> chain = player.findBestChain(play.model);
        // Only lengths are compared, because several different chains may share the greatest
        // length.
        EXPECT_EQ(chain.size(), longestChainByEveryPath(numbers, places, target))
            << "seed " << seed;
        if (!chain.empty()) {
            // Length alone does not prove a chain legal, so it is also traced on the model, which
            // must accept the touches, reach the target and hold the same ids in order.
            EXPECT_TRUE(play.trace(chain)) << "seed " << seed;
            EXPECT_EQ(play.model.getPresentPoints(), target) << "seed " << seed;
            EXPECT_EQ(play.chainIds(), chain) << "seed " << seed;
        }
    }
}

TEST(AutoPlayer, ChoosesWeaponThenHoneyThenTheHoleWhenStuck) {
    struct Case {
        std::string name;
        bool fullWeapon;
        bool honey;
        std::vector<Kind> plan;
    };
    // Each case takes away the choice the one before it preferred: first the full weapon, then the
    // honey, until only the hole is left.
    for (const Case& c :
         {Case{"weapon first", true, true, {Kind::PressSpecialWeapon}},
          Case{"honey over a short chain", false, true, {Kind::TouchDown, Kind::Release}},
          Case{"hole when no chain", false, false, {Kind::HoldHole}}}) {
        Play play;
        play.start();
        if (c.honey) {
            // Five twos make 10 and leave a rare honey behind.
            play.chain({2, 2, 2, 2, 2});
        }
        if (c.fullWeapon) {
            // Sums of 6 and 2 stay below 10, so these chains merge and leave no further honey.
            for (const int length : {6, 6, 6, 2}) {
                play.chain(std::vector<int>(static_cast<std::size_t>(length), 1));
            }
        }
        // Every normal ball shows 9 and stands alone: no chain can reach 10.
        int far = 0;
        std::vector<Model::BallPosition> positions;
        for (const auto& ball : play.model.peekBallsInfoList()) {
            if (ball->type == BallType::Normal) {
                // The records are shared with the model, so writing here changes the jar itself.
                ball->number = 9;
            }
            positions.push_back({400.0f * static_cast<float>(far++), 0.0f});
        }
        // A time of zero reports the new places without moving the clock.
        play.model.receiveDtAndBallsPosition(0.0f, positions);
        const AutoPlayerPlan plan = AutoPlayer().planNextMove(play.model);
        EXPECT_EQ(kinds(plan), c.plan) << c.name;
        if (c.plan.front() == Kind::HoldHole) {
            // One second is how long the hole must be held for a shuffle.
            EXPECT_EQ(plan.steps.front().seconds, 1.0f);
        }
    }
}

// Plays as the scene would see it: a mirror of the sprite list kept only from the vanish
// lists and new-ball counts must match the model's records whenever positions are sent.
AutoPlayerModelRunner::Result playChecked(std::uint32_t seed, bool takeContinue, bool& mirrorHeld) {
    Play play(items({}), seed);
    AutoPlayerModelRunner::Options options;
    options.takeContinue = takeContinue;
    AutoPlayerModelRunner runner(play.model, AutoPlayer(), options);
    std::vector<int> mirror;
    for (const auto& ball : play.model.peekBallsInfoList()) {
        mirror.push_back(ball->id);
    }
    mirrorHeld = true;
    runner.setFrameObserver(
        [&](const Model& model, const Model::BallInfoList& vanished, int added) {
            for (const auto& record : vanished) {
                // The vanish list also names a chain's last ball when it stays as a honey or a
                // merged ball. Its presence is still true, so it keeps its place in the mirror.
                if (!record->presence) {
                    std::erase(mirror, record->id);
                }
            }
            const auto& balls = model.peekBallsInfoList();
            // New balls stand at the end of the list: with 26 balls and 4 added, they are at
            // indices 22 to 25.
            for (std::size_t i = balls.size() - static_cast<std::size_t>(added); i < balls.size();
                 ++i) {
                mirror.push_back(balls[i]->id);
            }
            std::vector<int> actual;
            for (const auto& ball : balls) {
                actual.push_back(ball->id);
            }
            // One mismatch keeps the flag false for good. Order counts as well as ids, because
            // positions are reported to the model by index.
            mirrorHeld = mirrorHeld && actual == mirror;
        });
    return runner.playToResults();
}

TEST(AutoPlayerModelRunner, PlaysAWholePlayToTheResults) {
    for (const bool takeContinue : {false, true}) {
        bool mirrorHeld = false;
        const auto result = playChecked(2025, takeContinue, mirrorHeld);
        EXPECT_TRUE(result.reachedResults);
        EXPECT_TRUE(mirrorHeld) << "the scene's view of the balls drifted from the model";
        EXPECT_EQ(result.refusedTouches, 0) << "the bot's neighbours must obey the model's rule";
        EXPECT_EQ(result.continues, takeContinue ? 1 : 0);
        EXPECT_GT(result.chainsErased, 10);
        // A chain has at least two balls, and ten ones are the most that fit into a sum of 10.
        EXPECT_GE(result.averageChainLength(), 2.0);
        EXPECT_LE(result.averageChainLength(), 10.0);
        EXPECT_GT(result.totalPoints, 1000);
        EXPECT_GT(result.weaponsFired + result.rareHoneysTapped, 0);
        // At least 62 s of frames (74 with the continue); every fever adds five seconds.
        EXPECT_GT(result.frames, takeContinue ? 60 * 74 : 60 * 62);
        // The upper limits, 8400 frames or 9000 with the continue, catch a play that drags on.
        EXPECT_LT(result.frames, takeContinue ? 60 * 150 : 60 * 140);

        bool again = false;
        const auto repeat = playChecked(2025, takeContinue, again);
        EXPECT_EQ(repeat.totalPoints, result.totalPoints) << "a pinned seed plays the same play";
        EXPECT_EQ(repeat.coins, result.coins);
    }
}

TEST(AutoPlayerModelRunner, ResultsLeaveNoLastBonusAndNoChain) {
    Play play(items({6}), 99);
    AutoPlayerModelRunner runner(play.model, AutoPlayer());
    const auto result = runner.playToResults();
    ASSERT_TRUE(result.reachedResults);
    EXPECT_FALSE(play.model.hasLastBonus());
    EXPECT_TRUE(play.model.peekSelectedBallsInfoList().empty());
    // The runner's own result must agree with the model it played on.
    EXPECT_EQ(play.model.getTotalPoints(), result.totalPoints);
    EXPECT_EQ(play.model.getCoinsNumber(), result.coins);
    EXPECT_GT(result.coins, 0);
}

}  // namespace

namespace {

TEST(AutoPlayerModelRunner, HoldingTheHoleShufflesTheJar) {
    Play play;
    AutoPlayerModelRunner runner(play.model, AutoPlayer());
    runner.wait(2.0f);  // the start delay
    // This is the id the next new ball will get, so a ball with a smaller id was there before the
    // shuffle.
    const int firstNewId = play.model.getBallsNumber();
    AutoPlayerPlan plan;
    plan.steps.push_back({Kind::HoldHole, -1, 1.0f});
    EXPECT_TRUE(runner.execute(plan));
    EXPECT_EQ(runner.result().shuffles, 1);
    // The shuffle itself ends the hold.
    EXPECT_FALSE(play.model.isCenterSelected());
    const auto& balls = play.model.peekBallsInfoList();
    ASSERT_EQ(balls.size(), 26u);
    for (const auto& ball : balls) {
        EXPECT_GE(ball->id, firstNewId);
    }
}

}  // namespace
