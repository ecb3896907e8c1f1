// The play clock and what it drives: statuses, the frame step, the special weapon, the last
// bonus and the continue.
#include <cmath>

#include "game/play/GameMainModel.h"

namespace {

// Seconds the clock waits after the play or a continue begins.
constexpr float startDelaySeconds = 2.0f;

}  // namespace

// Everything here is copied from timeAtStart and config, so both must hold their final values
// before this runs; a later change to either does not carry over by itself.
void GameMainModel::setUpGameParamsAtInit() {
    gameStatus = GameStatus::Ready;
    gamePrevStatus = GameStatus::Ready;
    timeLeft = timeAtStart;
    initTimeLeft = timeAtStart;
    startDelay = startDelaySeconds;
    ballsNumber = config.ballsNumber;
    touching = false;
    specialBallSelected = false;
    centerSelected = false;
    feverMode = false;
    atLastBonus = false;
    presentPoints = 0;
    totalPoints = 0;
    feverPoints = 0.0f;
    comboCounts = 0;
    coinsNumber = 0;
    gameExtendCounts = 0;
    specialWeaponPoints = 0.0f;
    centerTimer = config.remainingTimeForShuffle;
    comboTimer = config.comboDurationTime;
    ballsAddingPointsMaxThreshold = config.ballsAddingPointsMaxThreshold_normal;
    addBallsNumber = 0;
    ballsToAdd = 0;
    shuffledBallsNumber = 0;
}

// Setting the same status twice makes gamePrevStatus equal to it, which lets the frame step tell
// the first frame of TimeUp from the ones after it.
void GameMainModel::setGameStatus(GameStatus status) {
    gamePrevStatus = gameStatus;
    gameStatus = status;
}

void GameMainModel::createPendingBalls(int& pending) {
    if (pending > 0) {
        const int count = pending;
        pending = 0;
        addBallsInfo(count);
        addBallsNumber += count;
    }
}

void GameMainModel::dropChainAtTimeUp() {
    presentPoints = 0;
    touching = false;
    specialBallSelected = false;
    releaseCenter();
    for (const BallInfoPtr& ball : selectedBallsInfoList) {
        ball->selected = false;
    }
    selectedBallsInfoList.clear();
    setAllPresentSelectable();
}

void GameMainModel::receiveDtAndBallsPosition(float dt,
                                              const std::vector<BallPosition>& positions) {
    // The frame that ends the delay is charged in full: with 0.01 s of delay left and a dt of
    // 0.016, the test fails and timeLeft loses the whole 0.016. Until then positions are ignored
    // and no status changes.
    if (startDelay - dt > 0.0f) {
        startDelay -= dt;
        return;
    }
    startDelay = 0.0f;

    timeLeft -= dt;

    if (timeLeft < 0.0f) {
        setGameStatus(GameStatus::TimeUp);
        // Runs once per time-up. Later frames find TimeUp as the previous status, or LastBonus
        // after lastBonusLaunch, and so do not refill the list of rare honeys that the last bonus
        // is using up.
        if (gamePrevStatus != GameStatus::TimeUp && gamePrevStatus != GameStatus::LastBonus) {
            timeLeft = 0.0f;
            dropChainAtTimeUp();
            lastBonusBallsInfoList.clear();
            for (const BallInfoPtr& ball : ballsInfoList) {
                if (ball->presence && ball->type != BallType::Normal) {
                    lastBonusBallsInfoList.push_back(ball);
                }
            }
        }
        // Refills go on after time-up, because the last bonus still destroys balls.
        createPendingBalls(ballsToAdd);
        return;
    }

    if (timeLeft < timeAtStart) {
        setGameStatus(GameStatus::Playing);
    }

    if (comboCounts > 0) {
        comboTimer -= dt;
        if (comboTimer < 0.0f) {
            comboCounts = 0;
            comboTimer = config.comboDurationTime;
        }
    }

    // One position per record; a list of the wrong length only updates the records it covers.
    const std::size_t reported = std::min(positions.size(), ballsInfoList.size());
    for (std::size_t n = 0; n < reported; ++n) {
        ballsInfoList[n]->x = positions[n].x;
        ballsInfoList[n]->y = positions[n].y;
    }

    refreshSelectEnable();

    if (feverMode) {
        // Exact equality works because calculateFeverPoints assigns this very threshold when fever
        // starts; the drain below then makes the test false for the rest of the fever.
        if (feverPoints == config.feverPointsThreshold) {
            ballsAddingPointsMaxThreshold = config.ballsAddingPointsMaxThreshold_bonus;
            setGameStatus(GameStatus::FeverIn);
        }
        // A full gauge empties in feverModeLength seconds: with a threshold of 50 and a length of
        // 10, a dt of 0.1 takes away 0.5.
        feverPoints -= dt * config.feverPointsThreshold / config.feverModeLength;
        if (feverPoints < 0.0f) {
            feverPoints = 0.0f;
            feverMode = false;
            ballsAddingPointsMaxThreshold = config.ballsAddingPointsMaxThreshold_normal;
            setGameStatus(GameStatus::FeverOut);
        }
    }

    // New records are made after the positions are copied by index, so none of them takes a
    // position reported for another ball.
    createPendingBalls(ballsToAdd);

    if (centerSelected) {
        centerTimer -= dt;
        if (centerTimer < 0.0f) {
            releaseCenter();
            launchShuffle();
        }
    }

    createPendingBalls(shuffledBallsNumber);
}

void GameMainModel::pressSpecialWeaponButton() {
    if (gameStatus == GameStatus::TimeUp || !isWeaponCharged()) {
        return;
    }
    specialWeaponPoints = 0.0f;
    int destroyed = 0;
    int points = 0;
    const int perBall =
        atLastBonus ? config.specialWeaponPerPointsAtLastbonus : config.specialWeaponPerPoints;
    for (const BallInfoPtr& ball : ballsInfoList) {
        if (!ball->presence || ball->type != BallType::Normal) {
            continue;
        }
        // Balls showing 1 survive the weapon.
        if (ball->number > 1) {
            vanish(*ball);
            // With a rate of 10 the draw is asked for between 0 and 9 and only 0 pays coins.
            const int draw = random->uniform(0, config.getCoinsRate_specialWeapon - 1);
            if (draw == 0) {
                ball->coinsNumber = config.getCoinsNumber_specialWeapon;
                coinsNumber += ball->coinsNumber;
            }
            points += perBall;
            ++destroyed;
        }
        vanishAnimationBallsInfoList.push_back(ball);
    }
    if (!vanishAnimationBallsInfoList.empty()) {
        BallInfo& first = *vanishAnimationBallsInfoList.front();
        first.vanishAnimationType = VanishAnimationType::SpecialWeapon;
        first.atLastBonus = atLastBonus;
    }
    // Points come before the combo update, which may switch fever on and would then scale this
    // very shot. With 12 balls at 100 each and a combo of 2, the shot scores 1200 x 1.2 = 1440.
    calculateTotalPoints(points, comboCounts);
    updateComboCounts();
    ballsToAdd = destroyed;
    eraseVanishBallsFromInfoList();
}

bool GameMainModel::hasLastBonus() const {
    return !lastBonusBallsInfoList.empty() || isWeaponCharged();
}

// Each call spends one rare honey, and the weapon fires once none is left. The result is true just
// for the weapon; a honey and an empty bonus both give false.
bool GameMainModel::lastBonusLaunch() {
    gameStatus = GameStatus::LastBonus;
    if (lastBonusBallsInfoList.empty() && !isWeaponCharged()) {
        return false;
    }
    // With no combo and no fever, bonus points are scored without either multiplier.
    comboCounts = 0;
    feverMode = false;
    atLastBonus = true;
    if (lastBonusBallsInfoList.empty()) {
        pressSpecialWeaponButton();
        return true;
    }
    // The rare honey found last goes first; it is used exactly as if tapped.
    BallInfoPtr honey = lastBonusBallsInfoList.back();
    lastBonusBallsInfoList.pop_back();
    for (const BallInfoPtr& ball : selectedBallsInfoList) {
        ball->selected = false;
    }
    selectedBallsInfoList.clear();
    honey->selected = true;
    selectedBallsInfoList.push_back(honey);
    specialBallSelected = true;
    releaseBall();
    return false;
}

// Points, coins and balls carry over. Going back to Ready lets the next time-up run its one-time
// step again, which rebuilds the list cleared here.
void GameMainModel::gameExtend() {
    gameExtendCounts += 1;
    gameStatus = GameStatus::Ready;
    gamePrevStatus = GameStatus::Ready;
    timeAtStart = config.continueAmounts;
    timeLeft = config.continueAmounts;
    extendTimeOfItem = config.continueAmounts;
    startDelay = startDelaySeconds;
    lastBonusBallsInfoList.clear();
}
