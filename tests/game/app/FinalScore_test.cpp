/*
 * Checks FinalScore::compute from a round's base score through to its rewards. Item and level
 * bonuses are added to the base, the resulting final score picks the experience step, and that
 * experience joins what the player already holds to decide level-ups, coins and life refill. The
 * first test compares whole outcomes; the second isolates the experience steps.
 */
#include "game/app/FinalScore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each index must be at least 0 and below ItemSetInfo::itemCount, since it is used without a range
// check.
ItemSelectedState itemsOf(const std::vector<int>& chosen) {
    ItemSelectedState items(ItemSetInfo::itemCount, false);
    for (int i : chosen) items[static_cast<std::size_t>(i)] = true;
    return items;
}

TEST(FinalScore, BonusesExperienceAndLevelUpsFollowTheRules) {
    struct Case {
        const char* what;
        // In order: base score, chosen items, level, experience already held, life points left.
        FinalScore::Input in;
        int finalScore, itemBonus, levelBonus, experience;
        // Without a level-up these stay 0 except deltaExp, which then carries the experience
        // earned. With one, deltaExp is 0 and remainingExp holds what is left after paying for the
        // levels.
        int levelUps, coins, newLevelBonus, remainingExp, refill, deltaExp;
    };
    // In the first case item 0 gives 3 % and item 4 gives 10 % of 10000, together 1300, and level
    // 7 gives 700. In the second, 460 + 100 pays the 550 of level 4 and leaves 10, and life is
    // filled from 2 up to 5. Item 1 adds no score, but lifts the experience of its case from 100
    // to 150.
    const Case cases[] = {
        {"items 0 and 4 at level 7",
         {10000, itemsOf({0, 4}), 7, 0, 5},
         12000,
         1300,
         700,
         150,
         0,
         0,
         0,
         0,
         0,
         150},
        {"460 + 100 at level 4 with 2 life points",
         {5000, itemsOf({}), 4, 460, 2},
         5200,
         0,
         200,
         100,
         1,
         1000,
         5,
         10,
         3,
         0},
        {"1,200 at level 1: three levels",
         {100, itemsOf({}), 1, 1150, 5},
         101,
         0,
         1,
         50,
         3,
         3000,
         4,
         450,
         0,
         0},
        {"item 1 on a 100 step",
         {5000, itemsOf({1}), 1, 0, 5},
         5050,
         0,
         50,
         150,
         1,
         1000,
         2,
         100,
         0,
         0},
        {"nothing scored", {0, itemsOf({0, 4}), 3, 40, 5}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        // 3 % of 333 is 9.99: the bonus is truncated, not rounded.
        {"item 0 truncates", {333, itemsOf({0}), 0, 0, 5}, 342, 9, 0, 50, 0, 0, 0, 0, 0, 50},
        {"a level-up with no life left refills five",
         {20000, itemsOf({}), 1, 0, 0},
         20200,
         0,
         200,
         250,
         1,
         1000,
         2,
         200,
         5,
         0},
        {"a level-up with a full stock refills none",
         {20000, itemsOf({}), 1, 0, 7},
         20200,
         0,
         200,
         250,
         1,
         1000,
         2,
         200,
         0,
         0},
        // A missing flag reads as not chosen.
        {"a short item list",
         {10000, ItemSelectedState{true}, 0, 0, 5},
         10300,
         300,
         0,
         150,
         0,
         0,
         0,
         0,
         0,
         150},
    };
    for (const Case& c : cases) {
        const FinalScore::Outcome o = FinalScore::compute(c.in);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(o.finalScore, c.finalScore);
        EXPECT_EQ(o.itemBonusScore, c.itemBonus);
        EXPECT_EQ(o.levelBonusScore, c.levelBonus);
        // This is the level the round was played at, even when the same round raises it; the
        // raised level appears in newLevelBonusPercent.
        EXPECT_EQ(o.levelBonusPercent, c.in.level);
        EXPECT_EQ(o.experiencePoints, c.experience);
        EXPECT_EQ(o.levelUps, c.levelUps);
        EXPECT_EQ(o.levelCoins, c.coins);
        EXPECT_EQ(o.newLevelBonusPercent, c.newLevelBonus);
        EXPECT_EQ(o.remainingExp, c.remainingExp);
        EXPECT_EQ(o.lifeRefill, c.refill);
        EXPECT_EQ(o.deltaExp, c.deltaExp);
    }
}

TEST(FinalScore, ExperienceStepsAreReachedAtTheirThresholds) {
    struct Case {
        int finalScore, exp;
    };
    // Each step begins on its threshold: 4999 still earns 50 and 5000 earns 100. Beyond 20000 the
    // experience stays at 250, and a negative score earns none.
    for (const Case c :
         {Case{1, 50}, Case{4999, 50}, Case{5000, 100}, Case{9999, 100}, Case{10000, 150},
          Case{15000, 200}, Case{19999, 200}, Case{20000, 250}, Case{1000000, 250}, Case{-5, 0}}) {
        // Level 0 and no items: the final score is the base itself.
        const FinalScore::Outcome o = FinalScore::compute({c.finalScore, itemsOf({}), 0, 0, 5});
        EXPECT_EQ(o.finalScore, c.finalScore);
        EXPECT_EQ(o.experiencePoints, c.exp) << c.finalScore;
    }
}

}  // namespace
