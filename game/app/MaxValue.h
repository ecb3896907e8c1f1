#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Caps on the stored currencies.
namespace MaxValue {

inline constexpr int Coin = 9999999;
inline constexpr int Jewel = 999;
inline constexpr int LifePoint = 999;

// The new stored amount after a change: the smaller of the cap and amount + delta. The sum
// is taken in 64 bits so that a corrupted stored amount cannot overflow it.
inline constexpr int cappedAmount(int amount, int delta, int cap) {
    const std::int64_t sum = static_cast<std::int64_t>(amount) + delta;
    const std::int64_t low = std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp<std::int64_t>(std::min<std::int64_t>(sum, cap), low, cap));
}

}  // namespace MaxValue
