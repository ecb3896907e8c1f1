/*
 * Checks the values and small lookups that the game's configuration headers supply: number
 * thresholds, item texts, selection flags and capped amounts. The thresholds are stored as running
 * totals in percent, so a helper turns them back into the share of each number before they are
 * compared. The remaining tests call the headers directly and share no state.
 */
#include "game/app/GameConfig.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "game/app/DefaultValue.h"
#include "game/app/ItemSetInfo.h"
#include "game/app/MaxValue.h"

namespace {

// Subtracts each threshold from the next to get eight shares; the ninth is whatever is left up to
// 100. Thresholds of 40, 70, 90 and then 100 five times give 40, 30, 20, 10 and five zeros.
std::array<int, 9> shares(const std::array<int, 8>& thresholds) {
    std::array<int, 9> result{};
    int previous = 0;
    for (std::size_t k = 0; k < thresholds.size(); ++k) {
        result[k] = thresholds[k] - previous;
        previous = thresholds[k];
    }
    result[8] = 100 - previous;
    return result;
}

TEST(GameConfig, NumberThresholdsGiveTheAdvertisedShares) {
    namespace D = GameConfig::Default;
    namespace C = GameConfig::Custom;
    EXPECT_EQ(
        shares({D::number1_percent, D::number2_percent, D::number3_percent, D::number4_percent,
                D::number5_percent, D::number6_percent, D::number7_percent, D::number8_percent}),
        (std::array<int, 9>{36, 27, 14, 11, 7, 5, 0, 0, 0}));
    EXPECT_EQ(
        shares({C::number1_percent, C::number2_percent, C::number3_percent, C::number4_percent,
                C::number5_percent, C::number6_percent, C::number7_percent, C::number8_percent}),
        (std::array<int, 9>{40, 30, 20, 10, 0, 0, 0, 0, 0}));
}

TEST(ItemSetInfo, DescriptionsKeepTheirHalfAndFullWidthMarks) {
    EXPECT_EQ(ItemSetInfo::itemDescriptionList[0], "スコア3\x25UP");         // half-width %
    EXPECT_EQ(ItemSetInfo::itemDescriptionList[1], "経験値\uFF1F\x25UP");    // full-width ？
    EXPECT_EQ(ItemSetInfo::itemDescriptionList[4], "スコア10\uFF05アップ");  // full-width ％
    EXPECT_EQ(ItemSetInfo::defaultDescription, "使用するアイテムを選んでね\uFF01");
}

TEST(ItemSetInfo, MissingFlagsReadAsNotSelected) {
    const ItemSelectedState shortList{true, false, true};
    // Index 2 is the last flag in the list; 5 lies past its end and -1 before its start, and both
    // must read as false.
    EXPECT_TRUE(ItemSetInfo::isSelected(shortList, 2));
    EXPECT_FALSE(ItemSetInfo::isSelected(shortList, 5));
    EXPECT_FALSE(ItemSetInfo::isSelected(shortList, -1));
}

TEST(MaxValue, ChangesStopAtTheCap) {
    struct Case {
        int amount;
        int delta;
        int cap;
        int expected;
    };
    // 990 + 20 would be 1010 and is cut to 999, while 990 + 9 lands exactly on the cap. In the
    // last case the plain int sum would overflow, so the cap has to hold without relying on that
    // sum.
    for (const Case c : {Case{999, 1, MaxValue::Jewel, 999}, Case{990, 20, MaxValue::Jewel, 999},
                         Case{990, 9, MaxValue::Jewel, 999}, Case{10, -5, MaxValue::Jewel, 5},
                         Case{9999999, 1000, MaxValue::Coin, 9999999},
                         Case{DefaultValue::Coin, 500, MaxValue::Coin, 1500},
                         Case{std::numeric_limits<int>::max(), 1, MaxValue::LifePoint, 999}}) {
        EXPECT_EQ(MaxValue::cappedAmount(c.amount, c.delta, c.cap), c.expected)
            << c.amount << "+" << c.delta;
    }
}

}  // namespace
