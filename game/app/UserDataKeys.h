#pragma once

// Names of every key in the settings store. The stored strings are part of the on-disk format of
// installed profiles and keep their historical spelling ("lastBackgroung", "allHighScroe", ...).
namespace UserDataKeys {

inline constexpr const char* LAST_OPEN_INFORMATION = "lastOpenInformation";
inline constexpr const char* LAST_BACKGROUND = "lastBackgroung";
inline constexpr const char* SE_CONFIG = "seConfig";
inline constexpr const char* BGM_CONFIG = "bgmConfig";
inline constexpr const char* SELF_RANKING = "selfRanking";
inline constexpr const char* ALL_HIGH_SCROE = "allHighScroe";
inline constexpr const char* WEEKLY_HIGH_SCROE = "weeklyHighScroe";
inline constexpr const char* LIFE_POINTS_TIMER_THRESHOLD_DATE = "userLifePointsTimerThresholdDate";
inline constexpr const char* LIFE_POINTS = "userLifePoints";
inline constexpr const char* JEWELS = "userJewels";
inline constexpr const char* COINS = "userCoins";
inline constexpr const char* EXP = "userEXP";
inline constexpr const char* LEVEL = "userLevel";
inline constexpr const char* USER_IMAGE_URL = "userImageUrl";
inline constexpr const char* USER_DISPLAY_NAME = "userDisplayName";
inline constexpr const char* USER_PARLO_ID = "userParloID";
inline constexpr const char* USER_ID = "userID";
// A credential: kept only in the protected store, encrypted at rest, under this name.
inline constexpr const char* USER_TOKEN = "userToken";
inline constexpr const char* TUTORIAL_FINISHED = "tutorialFinished";
inline constexpr const char* FROM_GUEST = "fromGuest";
inline constexpr const char* IS_LOGIN = "isLogin";
inline constexpr const char* IS_PL_USER_BEFORE = "isPLUserBefore";
inline constexpr const char* IS_PL_USER = "isPLUser";
inline constexpr const char* FIRST_PLAY = "userFirstPlay";

// Defaults for the keys whose absence does not read as 0, false or "".
inline constexpr bool SE_CONFIG_DEFAULT = true;
inline constexpr bool BGM_CONFIG_DEFAULT = true;
inline constexpr bool FIRST_PLAY_DEFAULT = true;

}  // namespace UserDataKeys
