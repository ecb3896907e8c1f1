// The final score with its item and level bonuses, the experience and level-ups, the stored
// high scores, and the hand-off of the record to the score submission.
#include "engine/io/SettingsStore.h"
#include "game/app/ExpInfo.h"
#include "game/app/ItemSetInfo.h"
#include "game/app/UserDataKeys.h"
#include "game/play/GameMainScene.h"

namespace {

bool chosen(const ItemSelectedState& state, std::size_t item) {
    return item < state.size() && state[item];
}

// trunc(base * percent / 100) in single precision, as the shop's percentages are applied.
int percentOf(int base, int percent) {
    return static_cast<int>(static_cast<float>(base) * static_cast<float>(percent) / 100.0f);
}

}  // namespace

void GameMainScene::calculateFinalScore() {
    if (hasResults_) return;  // one record per play
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    const int base = getModel().getTotalPoints();
    const int playCoins = getModel().getCoinsNumber();
    GameScoreData record;

    int itemBonusPercent = 0;
    if (chosen(itemSelectedState, 0)) itemBonusPercent += ItemSetInfo::scoreBonusOfItem0;
    if (chosen(itemSelectedState, 4)) itemBonusPercent += ItemSetInfo::scoreBonusOfItem4;
    const int expBonusPercent =
        chosen(itemSelectedState, 1) ? ItemSetInfo::experienceBonusOfItem1 : 0;
    const int itemBonusScore = percentOf(base, itemBonusPercent);

    const int level = store.getIntegerForKey(UserDataKeys::LEVEL, 1);
    const int levelBonusPercent = ExpInfo::calculateLevelBonus(level);
    const int levelBonusScore = percentOf(base, levelBonusPercent);
    const int finalScore = base + itemBonusScore + levelBonusScore;

    int exp = 0;
    if (finalScore != 0) {
        for (std::size_t i = 0; i < ExpInfo::experiencePointsThreshold.size(); ++i) {
            if (ExpInfo::experiencePointsThreshold[i] > finalScore) break;
            exp = ExpInfo::experiencePoints[i];
        }
    }
    exp += percentOf(exp, expBonusPercent);

    int levelUps = 0;
    int levelCoins = 0;
    int remainder = 0;
    ExpInfo::calculateLevelUp(exp + store.getIntegerForKey(UserDataKeys::EXP, 0), level, levelUps,
                              levelCoins, remainder);
    int deltaExp = 0;
    int lifeRefill = 0;
    if (levelUps >= 1) {
        const int newLevel = level + levelUps;
        record.setLevelUpAnimationInfo(true, newLevel, ExpInfo::calculateLevelBonus(newLevel),
                                       levelCoins);
        const int life = store.getIntegerForKey(UserDataKeys::LIFE_POINTS, 0);
        lifeRefill = life <= 4 ? 5 - life : 0;
        // The remainder is the new level's experience; it is flushed with the high scores or
        // with the profile credit once the server has answered.
        store.setIntegerForKey(UserDataKeys::EXP, remainder);
    } else {
        deltaExp = exp;
    }

    record.setFinalScore(finalScore);
    record.setLevelBonusPercent(levelBonusPercent);
    record.setLevelBonusScore(levelBonusScore);
    record.setItemBonusPercent(itemBonusPercent);
    record.setItemBonusScore(itemBonusScore);
    record.setExperiencePoints(exp);
    record.setGameCoinsNumber(playCoins);

    int weekly = store.getIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE, 0);
    int best = store.getIntegerForKey(UserDataKeys::ALL_HIGH_SCROE, 0);
    if (weekly < finalScore) {
        store.setIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE, finalScore);
        store.flush();
        record.setHighScoreAnimationInfo(true, finalScore);
        weekly = finalScore;
    }
    if (best < finalScore) {
        store.setIntegerForKey(UserDataKeys::ALL_HIGH_SCROE, finalScore);
        store.flush();
        best = finalScore;
    }
    record.setHighScoreInThisWeek(weekly);
    record.setHighScoreInThePast(best);
    record.setDelta_level(levelUps);
    record.setDelta_exp(deltaExp);
    record.setDelta_coins(levelCoins);
    record.setDelta_lifePoints(lifeRefill);

    if (record.getHighScoreAnimationInfo().isEnabled) checkRankingUp(record, finalScore);
    results_ = record;
    hasResults_ = true;
    if (routes_.results) {
        routes_.results(*this, record);
        return;
    }
    sendDataAfterClear(record, finalScore);
}
