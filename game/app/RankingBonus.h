#pragma once

#include <array>

// Coins for places 1, 2 and 3 of last week's friends ranking.
namespace RankingBonus {

inline constexpr std::array<int, 3> prize{2000, 1000, 500};
// When the week closes, as the ranking page notes it.
inline constexpr const char* limitTime = "毎週月曜0時頃更新";

}  // namespace RankingBonus
