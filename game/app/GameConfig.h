#pragma once

// The rules of a play, compiled in. The play model copies them once when it is built
// (GameMainModel::setConfig) and reads only its own copy afterwards, so an item can
// override a value for one play without touching these.
namespace GameConfig {

namespace Default {
inline constexpr float timeLeft = 60.0f;
inline constexpr int ballsNumber = 26;
inline constexpr int ballsAddingPointsMaxThreshold_normal = 10;
inline constexpr int ballsAddingPointsMaxThreshold_bonus = 10;
inline constexpr float feverPointsThreshold = 30.0f;
inline constexpr float feverModeLength = 10.0f;
inline constexpr float feverModeGainTime = 5.0f;
inline constexpr int feverModePointsScaleFactor = 2;
inline constexpr float comboDurationTime = 7.0f;
inline constexpr float specialWeaponThreshold = 20.0f;
inline constexpr int specialWeaponPerPoints = 30;
inline constexpr int specialWeaponPerPointsAtLastbonus = 15;
inline constexpr int subtractionBall_1_threshold = 5;
inline constexpr int subtractionBall_2_threshold = 7;
inline constexpr int subtractionBall_3_threshold = 9;
inline constexpr int subtractionEffectPerPoints = 15;
inline constexpr int subtractionEffectPerPointsAtLastbonus = 7;
inline constexpr int coinsChainThreshold = 5;
inline constexpr int getCoinsNumber_chain2 = 0;
inline constexpr int getCoinsNumber_chain3 = 0;
inline constexpr int getCoinsNumber_chain4 = 0;
inline constexpr int getCoinsNumber_chain5 = 1;
inline constexpr int getCoinsNumber_chain6 = 1;
inline constexpr int getCoinsNumber_chain7 = 1;
inline constexpr int getCoinsNumber_chain8 = 1;
inline constexpr int getCoinsNumber_chain9 = 1;
inline constexpr int getCoinsNumber_chain10 = 1;
inline constexpr int getCoinsNumber_subtractionEffect = 1;
inline constexpr int getCoinsRate_subtractionEffect = 4;
inline constexpr int getCoinsNumber_specialWeapon = 1;
inline constexpr int getCoinsRate_specialWeapon = 3;
// Cumulative thresholds of the number draw: a draw n in [0, 99] gives the smallest k
// with n below numberk_percent, or 9 when there is none.
inline constexpr int number1_percent = 36;
inline constexpr int number2_percent = 63;
inline constexpr int number3_percent = 77;
inline constexpr int number4_percent = 88;
inline constexpr int number5_percent = 95;
inline constexpr int number6_percent = 100;
inline constexpr int number7_percent = 100;
inline constexpr int number8_percent = 100;
inline constexpr float remainingTimeForShuffle = 1.0f;

// Values read outside the play.
inline constexpr int lifePointsIntervalTime = 900;
inline constexpr int invitationPresentType = 1;
inline constexpr int invitationPresentCount = 10;
}  // namespace Default

// The alternative values; each group is applied by exactly one item.
namespace Custom {
inline constexpr int number1_percent = 40;
inline constexpr int number2_percent = 70;
inline constexpr int number3_percent = 90;
inline constexpr int number4_percent = 100;
inline constexpr int number5_percent = 100;
inline constexpr int number6_percent = 100;
inline constexpr int number7_percent = 100;
inline constexpr int number8_percent = 100;
inline constexpr int subtractionBall_1_threshold = 4;
inline constexpr int subtractionBall_2_threshold = 6;
inline constexpr int subtractionBall_3_threshold = 8;
inline constexpr float feverModeLength = 15.0f;
}  // namespace Custom

// One continue: its price in jewels and the play time it gives.
inline constexpr int continueCosts = 5;
inline constexpr float continueAmounts = 10.0f;

}  // namespace GameConfig
