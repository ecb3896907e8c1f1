// What a released chain earns: its points (with combo and fever), the combo count, the fever
// gauge and the special weapon's charge, and the readings of the two gauges.
#include <cmath>

#include "game/play/GameMainModel.h"

float GameMainModel::getFeverPoints() const {
    return feverPoints * 100.0f / config.feverPointsThreshold;
}

float GameMainModel::getSpecialWeaponChargedPercent() const {
    return specialWeaponPoints / config.specialWeaponThreshold * 100.0f;
}

bool GameMainModel::isWeaponCharged() const {
    return getSpecialWeaponChargedPercent() == 100.0f;
}

int GameMainModel::getAddingPoints() const {
    if (presentPoints == ballsAddingPointsMaxThreshold) {
        const int length = static_cast<int>(selectedBallsInfoList.size());
        return length * length * presentPoints / 2;
    }
    return presentPoints;
}

void GameMainModel::calculateTotalPoints(int points, int combo) {
    // The product is taken to single precision before the ceiling, so that 500 x 1.3 scores
    // 650 and not 651 from the double's last bit.
    const double product = static_cast<double>(points) * (combo * 0.1 + 1.0);
    const int scored = static_cast<int>(std::ceil(static_cast<float>(product)));
    totalPoints += feverMode ? scored * config.feverModePointsScaleFactor : scored;
}

void GameMainModel::updateComboCounts() {
    if (gameStatus == GameStatus::LastBonus) {
        return;
    }
    calculateFeverPoints();
    comboCounts += 1;
    comboTimer = config.comboDurationTime;
}

void GameMainModel::calculateFeverPoints() {
    if (gameStatus == GameStatus::TimeUp || feverMode) {
        return;
    }
    // Quicker combos leave more of the window, and so fill the gauge faster.
    feverPoints += comboTimer;
    if (feverPoints > config.feverPointsThreshold) {
        feverPoints = config.feverPointsThreshold;
        feverMode = true;
        timeLeft += config.feverModeGainTime;
    }
}

void GameMainModel::calculateSpecialWeaponPoints() {
    const int length = static_cast<int>(selectedBallsInfoList.size());
    specialWeaponPoints += static_cast<float>(length) * specialWeaponScaleFactor;
    if (specialWeaponPoints >= config.specialWeaponThreshold) {
        specialWeaponPoints = config.specialWeaponThreshold;
    }
}
