#pragma once

#include <cstdint>
#include <string>

// The texts the announcements show and share. The share texts end with one space and the
// game's landing page (the configured share link).
namespace AnnouncementText {

std::string highScore(std::int32_t score);
std::string rankingUp(std::int32_t newRank);
std::string levelUp(std::int32_t level);

// "レベルボーナス24%" and "300コイン獲得！" of the level-up plate.
std::string levelBonus(std::int32_t percent);
std::string levelUpCoins(std::int32_t coins);
// "2,000コインゲット！" of last week's prize.
std::string prizeCoins(std::int32_t amount);

}  // namespace AnnouncementText
