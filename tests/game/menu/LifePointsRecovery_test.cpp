// The recovery arithmetic alone: truncation toward zero, the cap, and a clock set back.
#include "game/menu/LifePointsRecovery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace LifePointsRecovery;

TEST(LifePointsRecovery, CatchUpTable) {
    const struct {
        int count, threshold, now, countAfter, thresholdAfter;
    } cases[] = {
        {3, 0, 1000, 4, 900},
        {2, 0, 5000, 5, 4500},
        {4, 0, 899, 4, 0},
        {0, 0, 900, 1, 900},
        {4, 0, 1800, 5, 1800},
        // Later than now: nothing recovered, never a point taken, the interval restarts now.
        {3, 1000, 100, 3, 100},
        {3, 5000, 100, 3, 100},
    };
    for (const auto& c : cases) {
        const CatchUp r = catchUp(c.count, c.threshold, c.now, 900);
        EXPECT_EQ(r.count, c.countAfter) << c.count << " " << c.threshold << " " << c.now;
        EXPECT_EQ(r.threshold, c.thresholdAfter) << c.count << " " << c.threshold << " " << c.now;
    }
}

TEST(LifePointsRecovery, TimerRecoversOncePerStepAndRestartsWhenTheClockGoesBack) {
    Timer t;
    t.start(1000, 900);
    EXPECT_EQ(t.step(1000).remaining, 900);
    Timer::Step s = t.step(1901);
    EXPECT_TRUE(s.recovered);
    EXPECT_EQ(s.threshold, 1900);
    EXPECT_EQ(s.remaining, 899);
    // Far later: one recovery per step.
    s = t.step(9000);
    EXPECT_TRUE(s.recovered);
    EXPECT_EQ(s.threshold, 2800);
    EXPECT_TRUE(t.step(9000).recovered);
    // Back before the running interval: a fresh interval from then.
    s = t.step(500);
    EXPECT_TRUE(s.restarted);
    EXPECT_FALSE(s.recovered);
    EXPECT_EQ(s.threshold, 500);
    EXPECT_EQ(s.remaining, 900);
}

TEST(LifePointsRecovery, Texts) {
    char b[16];
    const struct {
        int value;
        const char* countdown;
        const char* surplus;
    } cases[] = {{800, "13:20", "+795コ"},
                 {0, "00:00", "+-5コ"},
                 {5, "00:05", "+0コ"},
                 {12, "00:12", "+7コ"},
                 {850, "14:10", "+845コ"}};
    for (const auto& c : cases) {
        formatCountdown(c.value, b);
        EXPECT_EQ(std::string(b), c.countdown);
        formatSurplus(c.value, b);
        EXPECT_EQ(std::string(b), c.surplus);
    }
}

}  // namespace
