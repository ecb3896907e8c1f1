/*
 * Holds a play's final figures as 32-bit integers that start at zero, beside three small records
 * that pair an on/off flag with the values an announcement needs. Setters store what they are
 * given without checking it or deriving one figure from another, so whoever fills the object keeps
 * related figures in step, such as a bonus percent and its bonus score. Getters return copies:
 * changing a returned record leaves this object as it was until the setter is called.
 */
#pragma once

#include <cstdint>
#include <string>

// One finished play's results and its pending announcements, carried by value from the play
// scene to the score submission and the menu's score page.
class GameScoreData {
  public:
    // The flag is what tells a real score of 0 from a record that was never set, since both hold 0
    // in `score`.
    struct HighScoreAnimationInfo {
        bool isEnabled = false;
        std::int32_t score = 0;
    };
    // The setter fills this record by position, so the member order must match its braced list.
    // Swapping two of the integers here would still compile and would mix up their values.
    struct LevelUpAnimationInfo {
        bool isEnabled = false;
        std::int32_t level = 0;
        std::int32_t levelBonusPercent = 0;
        std::int32_t coins = 0;
    };
    // `myNewRank` stands among the rival's members, between `rivalScore` and `rivalImageUrl`. The
    // setter's parameters and its braced list follow the same order.
    struct RankingUpAnimationInfo {
        bool isEnabled = false;
        std::string myName;
        std::int32_t myScore = 0;
        std::int32_t myOldRank = 0;
        std::string myImageUrl;
        std::string rivalName;
        std::int32_t rivalScore = 0;
        std::int32_t myNewRank = 0;
        std::string rivalImageUrl;
    };

    std::int32_t getFinalScore() const { return finalScore; }
    void setFinalScore(std::int32_t v) { finalScore = v; }
    std::int32_t getLevelBonusPercent() const { return levelBonusPercent; }
    void setLevelBonusPercent(std::int32_t v) { levelBonusPercent = v; }
    std::int32_t getLevelBonusScore() const { return levelBonusScore; }
    void setLevelBonusScore(std::int32_t v) { levelBonusScore = v; }
    std::int32_t getDelta_level() const { return delta_level; }
    void setDelta_level(std::int32_t v) { delta_level = v; }
    std::int32_t getDelta_exp() const { return delta_exp; }
    void setDelta_exp(std::int32_t v) { delta_exp = v; }
    std::int32_t getItemBonusPercent() const { return itemBonusPercent; }
    void setItemBonusPercent(std::int32_t v) { itemBonusPercent = v; }
    std::int32_t getItemBonusScore() const { return itemBonusScore; }
    void setItemBonusScore(std::int32_t v) { itemBonusScore = v; }
    std::int32_t getExperiencePoints() const { return experiencePoints; }
    void setExperiencePoints(std::int32_t v) { experiencePoints = v; }
    std::int32_t getGameCoinsNumber() const { return gameCoinsNumber; }
    void setGameCoinsNumber(std::int32_t v) { gameCoinsNumber = v; }
    std::int32_t getDelta_coins() const { return delta_coins; }
    void setDelta_coins(std::int32_t v) { delta_coins = v; }
    // Signed, so a loss can be held as a negative number and a gain as a positive one.
    std::int32_t getDelta_lifePoints() const { return delta_lifePoints; }
    void setDelta_lifePoints(std::int32_t v) { delta_lifePoints = v; }
    std::int32_t getHighScoreInThisWeek() const { return highScoreInThisWeek; }
    void setHighScoreInThisWeek(std::int32_t v) { highScoreInThisWeek = v; }
    std::int32_t getHighScoreInThePast() const { return highScoreInThePast; }
    void setHighScoreInThePast(std::int32_t v) { highScoreInThePast = v; }

    HighScoreAnimationInfo getHighScoreAnimationInfo() const { return highScore; }
    void setHighScoreAnimationInfo(bool enabled, std::int32_t newHighScore) {
        // Replaces the whole record even when disabled: (false, 500) still stores 500, so a reader
        // has to test `isEnabled` before using the score.
        highScore = {enabled, newHighScore};
    }
    LevelUpAnimationInfo getLevelUpAnimationInfo() const { return levelUp; }
    void setLevelUpAnimationInfo(bool enabled, std::int32_t newLevel,
                                 std::int32_t newLevelBonusPercent, std::int32_t levelUpCoins) {
        levelUp = {enabled, newLevel, newLevelBonusPercent, levelUpCoins};
    }
    // Each call copies four strings, so a caller that reads several members does better to keep
    // the result in a local.
    RankingUpAnimationInfo getRankingUpAnimationInfo() const { return rankingUp; }
    void setRankingUpAnimationInfo(bool enabled, const std::string& name, std::int32_t score,
                                   std::int32_t oldRank, const std::string& imageUrl,
                                   const std::string& rival, std::int32_t rivalHighScore,
                                   std::int32_t newRank, const std::string& rivalImage) {
        rankingUp = {enabled, name,           score,   oldRank,   imageUrl,
                     rival,   rivalHighScore, newRank, rivalImage};
    }

  private:
    std::int32_t finalScore = 0;
    std::int32_t levelBonusPercent = 0;
    std::int32_t levelBonusScore = 0;
    std::int32_t delta_level = 0;
    std::int32_t delta_exp = 0;
    std::int32_t itemBonusPercent = 0;
    std::int32_t itemBonusScore = 0;
    std::int32_t experiencePoints = 0;
    std::int32_t gameCoinsNumber = 0;
    std::int32_t delta_coins = 0;
    std::int32_t delta_lifePoints = 0;
    std::int32_t highScoreInThisWeek = 0;
    std::int32_t highScoreInThePast = 0;
    HighScoreAnimationInfo highScore;
    LevelUpAnimationInfo levelUp;
    RankingUpAnimationInfo rankingUp;
};
