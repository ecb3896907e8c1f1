/*
 * Works out the result of one play from its points, items and stored profile. Item and level
 * bonuses are both taken from the base points, so they add up and never compound. The finished
 * score then selects an experience step, and that experience plus the stored one goes through
 * ExpInfo::calculateLevelUp, which adds into the zeros of a new Outcome.
 */
#include "game/app/FinalScore.h"

#include <cstddef>

#include "game/app/ExpInfo.h"

namespace FinalScore {

namespace {

bool chosen(const ItemSelectedState& items, std::size_t item) {
    return item < items.size() && items[item];
}

// The cast drops the fraction: 5 percent of 1234 is 61.7 and gives 61.
int percentOf(int base, int percent) {
    return static_cast<int>(static_cast<float>(base) * static_cast<float>(percent) / 100.0f);
}

// The experience step reached by the final score (none for a score of nothing).
int experienceOf(int finalScore) {
    int exp = 0;
    if (finalScore == 0) return exp;
    // The thresholds ascend, so the last one not above the score wins: 12000 passes 10000, stops
    // at 15000 and earns 150.
    for (std::size_t i = 0; i < ExpInfo::experiencePointsThreshold.size(); ++i) {
        if (ExpInfo::experiencePointsThreshold[i] > finalScore) break;
        exp = ExpInfo::experiencePoints[i];
    }
    return exp;
}

constexpr int kFullLifePoints = 5;

}  // namespace

Outcome compute(const Input& in) {
    Outcome out;
    if (chosen(in.items, 0)) out.itemBonusPercent += ItemSetInfo::scoreBonusOfItem0;
    if (chosen(in.items, 4)) out.itemBonusPercent += ItemSetInfo::scoreBonusOfItem4;
    const int expBonusPercent = chosen(in.items, 1) ? ItemSetInfo::experienceBonusOfItem1 : 0;
    out.itemBonusScore = percentOf(in.base, out.itemBonusPercent);
    out.levelBonusPercent = ExpInfo::calculateLevelBonus(in.level);
    out.levelBonusScore = percentOf(in.base, out.levelBonusPercent);
    out.finalScore = in.base + out.itemBonusScore + out.levelBonusScore;

    const int exp = experienceOf(out.finalScore);
    out.experiencePoints = exp + percentOf(exp, expBonusPercent);

    ExpInfo::calculateLevelUp(out.experiencePoints + in.storedExp, in.level, out.levelUps,
                              out.levelCoins, out.remainingExp);
    // With 300 experience in all at level 1, 50 and then 250 are paid: two level-ups, nothing
    // carried over.
    if (out.levelUps >= 1) {
        out.newLevelBonusPercent = ExpInfo::calculateLevelBonus(in.level + out.levelUps);
        out.lifeRefill = in.lifePoints < kFullLifePoints ? kFullLifePoints - in.lifePoints : 0;
    } else {
        out.deltaExp = out.experiencePoints;
    }
    return out;
}

}  // namespace FinalScore
