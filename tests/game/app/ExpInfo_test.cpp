/*
 * Pins down how experience turns into levels, coins and a remainder. The cost of each level is
 * checked first, because the level-up cases are worked out from it. The later tests hold
 * calculateLevelUp and experienceAfterLevelUps to the same remainder and push the arithmetic to
 * the ends of the int range.
 */
#include "game/app/ExpInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(ExpInfo, NeedExpFollowsTheTableThenTheCurve) {
    struct Case {
        int level;
        int need;
    };
    // From level 4 on the expected costs fit 4 * level * (level - 1) + 502: level 10 gives 360 +
    // 502 = 862. Levels 1 to 3 cost less than that curve would ask.
    for (const Case c : {Case{1, 50}, Case{2, 250}, Case{3, 450}, Case{4, 550}, Case{5, 582},
                         Case{10, 862}, Case{20, 2022}, Case{100, 40102}}) {
        EXPECT_EQ(ExpInfo::needExp(c.level), c.need) << "level " << c.level;
    }
}

TEST(ExpInfo, NeedExpSaturatesForLevelsBeyondTheIntRange) {
    EXPECT_EQ(ExpInfo::needExp(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(ExpInfo::needExp(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
}

TEST(ExpInfo, LevelUpsCarryTheRemainderAndPayCoins) {
    struct Case {
        int exp;
        int level;
        int levelUps;
        int coins;
        int remainder;  // -1: left as the caller passed it
    };
    // 1200 at level 1 pays 50 + 250 + 450 = 750 and keeps 450, short of the 550 that level 4
    // costs. Exactly 550 is enough for a level, 549 is not.
    for (const Case c :
         {Case{560, 4, 1, 1000, 10}, Case{1200, 1, 3, 3000, 450}, Case{550, 4, 1, 1000, 0},
          Case{549, 4, 0, 0, -1}, Case{0, 1, 0, 0, -1}, Case{50, 1, 1, 1000, 0}}) {
        int levelUps = 0;
        int coins = 0;
        int remainder = -1;
        ExpInfo::calculateLevelUp(c.exp, c.level, levelUps, coins, remainder);
        EXPECT_EQ(levelUps, c.levelUps) << c.exp << " at level " << c.level;
        EXPECT_EQ(coins, c.coins) << c.exp << " at level " << c.level;
        EXPECT_EQ(remainder, c.remainder) << c.exp << " at level " << c.level;
    }
}

TEST(ExpInfo, ExperienceAfterLevelUpsIsTheRemainderOfThoseLevelUps) {
    // Whatever calculateLevelUp resolves, paying that many levels leaves its remainder.
    for (int level : {1, 2, 3, 4, 9}) {
        for (int exp : {0, 49, 50, 299, 300, 1200, 5000}) {
            int levelUps = 0;
            int coins = 0;
            // Starts at exp because calculateLevelUp leaves the remainder untouched when no level
            // is gained, and the other method then has to return exp itself.
            int remainder = exp;
            ExpInfo::calculateLevelUp(exp, level, levelUps, coins, remainder);
            EXPECT_EQ(ExpInfo::experienceAfterLevelUps(exp, level, levelUps), remainder)
                << exp << " at level " << level;
        }
    }
    // More levels than the experience pays for leave nothing, and end at once.
    EXPECT_EQ(ExpInfo::experienceAfterLevelUps(100, 1, std::numeric_limits<int>::max()), 0);
    EXPECT_EQ(ExpInfo::experienceAfterLevelUps(-5, 1, 0), 0);
    // 2^40 - 50 does not fit an int, so the result is held at the int maximum.
    EXPECT_EQ(ExpInfo::experienceAfterLevelUps(std::int64_t{1} << 40, 1, 1),
              std::numeric_limits<int>::max());
}

TEST(ExpInfo, LevelUpsAddToWhatTheCallerPassed) {
    int levelUps = 2;
    int coins = 500;
    int remainder = 0;
    // One level is gained here, so 2 becomes 3 and 500 coins become 1500: both counters are added
    // to, not overwritten.
    ExpInfo::calculateLevelUp(560, 4, levelUps, coins, remainder);
    EXPECT_EQ(levelUps, 3);
    EXPECT_EQ(coins, 1500);
}

TEST(ExpInfo, ExtremeStoredValuesEndWithoutOverflow) {
    int levelUps = 0;
    int coins = 0;
    int remainder = 0;
    // The cost at this level saturates to the int maximum, which is exactly the experience held:
    // one level is paid, 0 is left, and nothing more can be bought.
    ExpInfo::calculateLevelUp(std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1,
                              levelUps, coins, remainder);
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(remainder, 0);
}

TEST(ExpInfo, LevelBonusIsTheLevel) {
    EXPECT_EQ(ExpInfo::calculateLevelBonus(1), 1);
    EXPECT_EQ(ExpInfo::calculateLevelBonus(7), 7);
}

}  // namespace
