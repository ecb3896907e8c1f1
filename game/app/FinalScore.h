#pragma once

#include "game/app/ItemSetInfo.h"

// The final score of a play with its item and level bonuses, the experience it earns and the
// level-ups that experience buys: one pure function of the play's points, its items and the
// stored profile, so that the whole rule is testable case by case without a scene or a store.
// All percentages are applied as the shop applies them, trunc(base * percent / 100) in single
// precision.
namespace FinalScore {

struct Input {
    int base = 0;  // the play's points
    ItemSelectedState items;
    int level = 1;       // stored level
    int storedExp = 0;   // stored experience towards the next level
    int lifePoints = 0;  // stored life points
};

struct Outcome {
    int finalScore = 0;
    int itemBonusPercent = 0;
    int itemBonusScore = 0;
    int levelBonusPercent = 0;
    int levelBonusScore = 0;
    int experiencePoints = 0;  // earned by this play, item bonus included
    int levelUps = 0;
    int levelCoins = 0;  // paid for the level-ups
    // With level-ups: the new level's bonus percent and the experience carried into it (the
    // stored experience becomes this), and the life points that top the stock up to five.
    int newLevelBonusPercent = 0;
    int remainingExp = 0;
    int lifeRefill = 0;
    // Without level-ups: the experience added to the stored one once the server has the score.
    int deltaExp = 0;
};

Outcome compute(const Input& input);

}  // namespace FinalScore
