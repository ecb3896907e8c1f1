// The end of a play: the final score worked out by the rules (FinalScore), the stored high
// scores, and the hand-off of the record to the results route or the score submission.
#include "engine/io/SettingsStore.h"
#include "game/app/FinalScore.h"
#include "game/app/UserDataKeys.h"
#include "game/play/GameMainScene.h"

namespace {

GameScoreData recordOf(const FinalScore::Outcome& o, int playCoins, int oldLevel) {
    GameScoreData record;
    if (o.levelUps >= 1) {
        record.setLevelUpAnimationInfo(true, oldLevel + o.levelUps, o.newLevelBonusPercent,
                                       o.levelCoins);
    }
    record.setFinalScore(o.finalScore);
    record.setLevelBonusPercent(o.levelBonusPercent);
    record.setLevelBonusScore(o.levelBonusScore);
    record.setItemBonusPercent(o.itemBonusPercent);
    record.setItemBonusScore(o.itemBonusScore);
    record.setExperiencePoints(o.experiencePoints);
    record.setGameCoinsNumber(playCoins);
    record.setDelta_level(o.levelUps);
    record.setDelta_exp(o.deltaExp);
    record.setDelta_coins(o.levelCoins);
    record.setDelta_lifePoints(o.lifeRefill);
    return record;
}

// Raises the stored weekly and all-time bests to the final score where it beats them; a new
// weekly best is announced.
void storeHighScores(engine::SettingsStore& store, GameScoreData& record) {
    const int score = record.getFinalScore();
    int weekly = store.getIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE, 0);
    int best = store.getIntegerForKey(UserDataKeys::ALL_HIGH_SCROE, 0);
    if (weekly < score) {
        store.setIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE, score);
        store.flush();
        record.setHighScoreAnimationInfo(true, score);
        weekly = score;
    }
    if (best < score) {
        store.setIntegerForKey(UserDataKeys::ALL_HIGH_SCROE, score);
        store.flush();
        best = score;
    }
    record.setHighScoreInThisWeek(weekly);
    record.setHighScoreInThePast(best);
}

}  // namespace

void GameMainScene::calculateFinalScore() {
    if (hasResults_) return;  // one record per play
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    const int level = store.getIntegerForKey(UserDataKeys::LEVEL, 1);
    const FinalScore::Outcome outcome =
        FinalScore::compute({getModel().getTotalPoints(), itemSelectedState, level,
                             store.getIntegerForKey(UserDataKeys::EXP, 0),
                             store.getIntegerForKey(UserDataKeys::LIFE_POINTS, 0)});
    // The new level's experience; flushed with the high scores or with the profile credit once
    // the server has answered.
    if (outcome.levelUps >= 1) store.setIntegerForKey(UserDataKeys::EXP, outcome.remainingExp);
    GameScoreData record = recordOf(outcome, getModel().getCoinsNumber(), level);
    storeHighScores(store, record);
    if (record.getHighScoreAnimationInfo().isEnabled) checkRankingUp(record, outcome.finalScore);
    results_ = record;
    hasResults_ = true;
    if (routes_.results) {
        routes_.results(*this, record);
        return;
    }
    sendDataAfterClear(record, outcome.finalScore);
}
