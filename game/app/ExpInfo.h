#pragma once

#include <array>
#include <cstdint>

// Experience steps of the final score, and the level rules.
namespace ExpInfo {

inline constexpr std::array<int, 5> experiencePointsThreshold{0, 5000, 10000, 15000, 20000};
inline constexpr std::array<int, 5> experiencePoints{50, 100, 150, 200, 250};
inline constexpr int getCoinsNumberAtLevelUp = 1000;

// Experience needed to leave `level`. Saturates at the largest int for levels so high that
// the formula leaves the int range (a corrupted stored level must not break the results).
int needExp(int level);

// Resolves level-ups from `exp` at `level`; the outputs are added to what the caller passed.
// `remainder` is written only when at least one level is gained.
void calculateLevelUp(int exp, int level, int& levelUps, int& coins, int& remainder);

// The experience left of `exp`, collected at `level`, once `levelUps` level-ups are paid from
// it: the remainder calculateLevelUp gives, for the count it gave. Never below 0 nor above the
// int range.
int experienceAfterLevelUps(std::int64_t exp, int level, int levelUps);

// The level bonus in percent of the final score.
int calculateLevelBonus(int level);

}  // namespace ExpInfo
