#include "game/app/Tips.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/RandomSource.h"

namespace {

// Hands out a fixed list of 32-bit words.
struct ScriptedWords {
    std::vector<std::uint32_t> words;
    std::size_t next = 0;
    std::uint32_t operator()() { return words.at(next++); }
};

TEST(TipIndex, WordsFromTheIncompleteTopRunAreDrawnAgain) {
    // 2^32 = 7 * 613566756 + 4: the last four words would favour tips 0 to 3.
    struct Case {
        std::vector<std::uint32_t> words;
        int index;
        std::size_t used;
    };
    const Case cases[] = {
        {{0}, 0, 1},
        {{13}, 6, 1},
        {{4294967291u}, 6, 1},     // last word of the last complete run
        {{4294967292u, 8}, 1, 2},  // first rejected word
        {{4294967295u, 4294967294u, 3}, 3, 3},
    };
    for (const Case& c : cases) {
        ScriptedWords g{c.words};
        EXPECT_EQ(Tips::uniformTipIndex(g), c.index);
        EXPECT_EQ(g.next, c.used);
    }
}

TEST(TipIndex, DrawsAreUniformOverAllSevenTips) {
    engine::RandomSource::instance().seed(20261223);
    constexpr int draws = 70000;
    std::array<int, Tips::tipCount> counts{};
    for (int i = 0; i < draws; ++i) {
        const int index = Tips::drawTipIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, Tips::tipCount);
        ++counts[static_cast<std::size_t>(index)];
    }
    // Chi-square with 6 degrees of freedom; 22.46 is the 0.1 % point.
    const double expected = static_cast<double>(draws) / Tips::tipCount;
    double chi2 = 0;
    for (int n : counts) chi2 += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chi2, 22.46);
}

}  // namespace
