/*
 * Checks that two generators built from one seed stay in step over mixed integer and float draws,
 * that results keep to their bounds, that a small range comes up evenly, and that the process-wide
 * generator can be swapped and put back.
 */
#include "engine/core/RandomSource.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

TEST(RandomSourceTest, SameSeedSameSequenceAndBoundsHold) {
    RandomSource a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.uniformInt(-3, 5);
        EXPECT_EQ(x, b.uniformInt(-3, 5));
        EXPECT_GE(x, -3);
        EXPECT_LE(x, 5);
        const float f = a.uniformFloat();
        EXPECT_EQ(f, b.uniformFloat());
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    // Degenerate and full ranges.
    EXPECT_EQ(a.uniformInt(7, 7), 7);
    const int wide = a.uniformInt(INT32_MIN, INT32_MAX);
    (void)wide;
    // The bounds come in reversed order here, and the result must still lie between 1 and 10.
    const int swapped = a.uniformInt(10, 1);
    EXPECT_GE(swapped, 1);
    EXPECT_LE(swapped, 10);
}

TEST(RandomSourceTest, EveryValueOfASmallRangeComesUpEvenly) {
    RandomSource r(7);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(r.uniformInt(1, 6) - 1)];
    // The mean is 60000 / 6 = 10000 per value, so counts from 9000 to 11000 pass.
    for (int c : counts) EXPECT_NEAR(c, draws / 6, draws / 6 / 10);  // within 10 %
}

TEST(RandomSourceTest, TheProcessWideSourceCanBeReplaced) {
    RandomSource pinned(1);
    RandomSource reference(1);
    RandomSource::setInstance(&pinned);
    EXPECT_EQ(&RandomSource::instance(), &pinned);
    EXPECT_EQ(RandomSource::instance().uniformInt(0, 1000), reference.uniformInt(0, 1000));
    RandomSource::setInstance(nullptr);
    EXPECT_NE(&RandomSource::instance(), &pinned);
}

}  // namespace
}  // namespace engine
