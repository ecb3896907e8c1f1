/*
 * Gives the sound files' base names as compile-time constants, so a mistyped name fails to build
 * instead of failing at playback. Callers join a name and the extension themselves.
 */
#pragma once

// Base names of the sound files; every user appends ".ogg". Music is found under
// "sound/OGG/BGM", effects under "sound/OGG/SE".
namespace Sound {

// The constants are plain character pointers, so one side must become a std::string before
// joining: se_15_nowLoading then gives "se_15_nowLoading.ogg".
inline constexpr const char* extension = ".ogg";

// Music and effects are numbered separately, and each text repeats its constant's name.
inline constexpr const char* bgm_02_title = "bgm_02_title";
inline constexpr const char* bgm_03_gamePlaying = "bgm_03_gamePlaying";
inline constexpr const char* bgm_04_feverTime = "bgm_04_feverTime";
inline constexpr const char* bgm_05_menu = "bgm_05_menu";

// The text, not the constant's name, selects the file, so the two can be renamed independently.
inline constexpr const char* se_01_button1 = "se_01_button1";
inline constexpr const char* se_02_button2 = "se_02_button2";
inline constexpr const char* se_03_useFlower = "se_03_useFlower";
inline constexpr const char* se_04_chainBall = "se_04_chainBall";
inline constexpr const char* se_05_vanishBall = "se_05_vanishBall";
inline constexpr const char* se_06_alert30sec = "se_06_alert30sec";
inline constexpr const char* se_07_timeUp = "se_07_timeUp";
inline constexpr const char* se_08_specialWeapon = "se_08_specialWeapon";
inline constexpr const char* se_09_dropBallIntoHole = "se_09_dropBallIntoHole";
inline constexpr const char* se_10_tapRareHoney = "se_10_tapRareHoney";
inline constexpr const char* se_11_rankingUp = "se_11_rankingUp";
inline constexpr const char* se_12_highScore = "se_12_highScore";
inline constexpr const char* se_13_lastBonus = "se_13_lastBonus";
inline constexpr const char* se_14_levelUp = "se_14_levelUp";
inline constexpr const char* se_15_nowLoading = "se_15_nowLoading";

}  // namespace Sound
