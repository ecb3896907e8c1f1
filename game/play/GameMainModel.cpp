/*
 * Runs the rules of a number-chaining ball game, apart from drawing. Touches build a chain and a
 * running sum; a release turns that chain into vanished balls, a merged ball or a special ball,
 * then pays points and coins and creates replacements. Ball records are shared pointers, so the
 * board, the chain, the vanish list and the scene can refer to one record at once. The scene
 * collects results by polling: it takes the vanish list and the count of added balls, and each
 * read empties what it returns. Vanished records return through a spare list once nobody else
 * holds them.
 */
#include "game/play/GameMainModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/app/GameConfig.h"

namespace {

// A chain may only grow onto a ball this close to its last ball, in design pixels.
constexpr float neighbourDistance = 150.0f;

// Room for every list a resolution fills, so that steady play reuses the same storage.
constexpr std::size_t listCapacity = 64;

}  // namespace

GameMainModel::GameMainModel(const ItemSelectedState& state)
    : GameMainModel(state, SeededRandomSource::fromDevice()) {}

// A null source falls back to a device-seeded one. The steps are ordered: createBallsInInit reads
// the ball count and the number table that setConfig fills in. The angle is drawn before any ball,
// so moving a draw changes the board that a given seed produces.
GameMainModel::GameMainModel(const ItemSelectedState& state, std::shared_ptr<RandomSource> source)
    : random(source ? std::move(source) : SeededRandomSource::fromDevice()) {
    ballsInfoList.reserve(listCapacity);
    selectedBallsInfoList.reserve(listCapacity);
    vanishAnimationBallsInfoList.reserve(listCapacity);
    lastBonusBallsInfoList.reserve(listCapacity);
    spareBallsInfoList.reserve(listCapacity);
    placedPositions.reserve(listCapacity);

    angleOffset = random->uniform(0, 359);
    itemSelectedState = state;
    setConfig(state);
    setUpGameParamsAtInit();
    createBallsInInit();
}

// Loads every default first and lets the selected items overwrite single values afterwards. The
// item checks must stay below the defaults, or the defaults would wipe out the items' effects.
void GameMainModel::setConfig(ItemSelectedState state) {
    selectEnableNeedsWalk();
    namespace D = GameConfig::Default;
    namespace C = GameConfig::Custom;

    config.defaultTimeLeft = D::timeLeft;
    timeAtStart = D::timeLeft;
    config.ballsNumber = D::ballsNumber;
    config.ballsAddingPointsMaxThreshold_normal = D::ballsAddingPointsMaxThreshold_normal;
    config.ballsAddingPointsMaxThreshold_bonus = D::ballsAddingPointsMaxThreshold_bonus;
    config.feverPointsThreshold = D::feverPointsThreshold;
    config.feverModeLength = D::feverModeLength;
    config.feverModeGainTime = D::feverModeGainTime;
    config.feverModePointsScaleFactor = D::feverModePointsScaleFactor;
    config.comboDurationTime = D::comboDurationTime;
    config.specialWeaponThreshold = D::specialWeaponThreshold;
    config.specialWeaponPerPoints = D::specialWeaponPerPoints;
    config.specialWeaponPerPointsAtLastbonus = D::specialWeaponPerPointsAtLastbonus;
    config.subtractionBall_1_threshold = D::subtractionBall_1_threshold;
    config.subtractionBall_2_threshold = D::subtractionBall_2_threshold;
    config.subtractionBall_3_threshold = D::subtractionBall_3_threshold;
    config.subtractionEffectPerPoints = D::subtractionEffectPerPoints;
    config.subtractionEffectPerPointsAtLastbonus = D::subtractionEffectPerPointsAtLastbonus;
    config.coinsChainThreshold = D::coinsChainThreshold;
    // Index 0 belongs to a chain position of 2, so releaseBall looks up position - 2 and the last
    // entry serves position 10.
    config.getCoinsNumber_chain = {
        D::getCoinsNumber_chain2, D::getCoinsNumber_chain3, D::getCoinsNumber_chain4,
        D::getCoinsNumber_chain5, D::getCoinsNumber_chain6, D::getCoinsNumber_chain7,
        D::getCoinsNumber_chain8, D::getCoinsNumber_chain9, D::getCoinsNumber_chain10};
    config.getCoinsNumber_subtractionEffect = D::getCoinsNumber_subtractionEffect;
    config.getCoinsRate_subtractionEffect = D::getCoinsRate_subtractionEffect;
    config.getCoinsNumber_specialWeapon = D::getCoinsNumber_specialWeapon;
    config.getCoinsRate_specialWeapon = D::getCoinsRate_specialWeapon;
    // These are running totals, not separate shares: drawNumber takes the first entry above its
    // draw. They should rise from entry to entry, since one that is no higher than an earlier
    // entry is never chosen.
    config.number_percent = {D::number1_percent, D::number2_percent, D::number3_percent,
                             D::number4_percent, D::number5_percent, D::number6_percent,
                             D::number7_percent, D::number8_percent};
    config.remainingTimeForShuffle = D::remainingTimeForShuffle;
    config.continueAmounts = GameConfig::continueAmounts;

    // Reset here so that a second call without items 3 or 5 does not keep the values of an earlier
    // selection.
    specialWeaponScaleFactor = 1.0f;
    extendTimeOfItem = 0.0f;

    if (ItemSetInfo::isSelected(state, 2)) {
        config.number_percent = {C::number1_percent, C::number2_percent, C::number3_percent,
                                 C::number4_percent, C::number5_percent, C::number6_percent,
                                 C::number7_percent, C::number8_percent};
    }
    if (ItemSetInfo::isSelected(state, 3)) {
        specialWeaponScaleFactor = ItemSetInfo::specialWeaponPointsScaleFactorOfItem3;
    }
    if (ItemSetInfo::isSelected(state, 5)) {
        extendTimeOfItem = ItemSetInfo::extendTimeLeftOfItem5;
        // Only the starting time grows; config.defaultTimeLeft keeps the plain default.
        timeAtStart = config.defaultTimeLeft + ItemSetInfo::extendTimeLeftOfItem5;
    }
    if (ItemSetInfo::isSelected(state, 6)) {
        config.subtractionBall_1_threshold = C::subtractionBall_1_threshold;
        config.subtractionBall_2_threshold = C::subtractionBall_2_threshold;
        config.subtractionBall_3_threshold = C::subtractionBall_3_threshold;
    }
    if (ItemSetInfo::isSelected(state, 7)) {
        config.feverModeLength = C::feverModeLength;
    }
}

void GameMainModel::createBallsInInit() {
    for (int id = 0; id < config.ballsNumber; ++id) {
        createBallInfo(id);
    }
}

// Appends one record to the board, recycled if possible. The id decides the entry: ids below
// config.ballsNumber get a place on the opening spiral, higher ones come in from the side.
void GameMainModel::createBallInfo(int id) {
    selectEnableNeedsWalk();
    placedPositionsCurrent = false;
    BallInfoPtr ball;
    // A spare that only this list still holds is free to take; the scene may be animating
    // the others.
    const auto spare =
        std::find_if(spareBallsInfoList.begin(), spareBallsInfoList.end(),
                     [](const BallInfoPtr& record) { return record.use_count() == 1; });
    if (spare != spareBallsInfoList.end()) {
        ball = std::move(*spare);
        // The move has left a null pointer in this slot, so it must go before the next search
        // reads use_count and hands the slot out.
        spareBallsInfoList.erase(spare);
        *ball = BallInfo{};
    } else {
        ball = std::make_shared<BallInfo>();
    }
    ball->id = id;
    if (id < config.ballsNumber) {
        // Start balls lie on a spiral, turned by the play's angle offset; the vertical radius is
        // 9/16 of the horizontal one so that the spiral is round on the 640 x 960 area.
        const double radius = id * 0.01 + 0.25;
        // Each id turns 44 degrees further while the radius grows by 0.01. With offset 0, id 0 has
        // radius 0.25 and lands at (0.75, 0.5); id 1 has radius 0.26 at 44 degrees and lands near
        // (0.687, 0.602).
        const double angle =
            static_cast<double>(id + angleOffset) * 44.0 * std::numbers::pi / 180.0;
        ball->initX = static_cast<float>(radius * std::cos(angle) + 0.5);
        ball->initY = static_cast<float>(radius * std::sin(angle) * 9.0 * 0.0625 + 0.5);
    } else {
        // A replacement falls in from just outside the left or right edge.
        const int r1 = random->uniform(0, 99);
        // All five draws are made in separate statements, which fixes their order and so the
        // result for a given seed.
        const int r2 = random->uniform(0, 99);
        const int r3 = random->uniform(0, 99);
        const int r4 = random->uniform(0, 99);
        const int r5 = random->uniform(0, 99);
        // The parity of r1 picks the side and r2 adds a little spread: x falls between 1.04 and
        // about 1.07, or between about -0.07 and -0.04.
        ball->initX = static_cast<float>(((r1 % 2) - 0.5) * 0.6 * (1.8 + r2 * 0.001) + 0.5);
        // The offset from mid-height is at most 0.15 * 0.99, so y stays between about 0.35 and
        // 0.65.
        ball->initY = static_cast<float>(((r3 % 2) - 0.5) * 0.3 * r4 * 0.01 + 0.5);
        // Five possible speeds, from 0.25 to 0.5 in steps of 0.0625. The sign chosen next for x
        // points back towards the middle.
        const float speed = static_cast<float>((r5 % 5) * 0.0625 + 0.25);
        ball->velocityX = ball->initX < 0.5f ? speed : -speed;
        ball->velocityY = ball->initY < 0.5f ? -speed : speed;
    }
    // These are fractions of the play area, whereas checkLengthSelectedBallToRest measures in
    // design pixels. Pixel positions have to be stored in x and y before a chain is measured.
    ball->x = ball->initX;
    ball->y = ball->initY;
    ball->number = drawNumber();
    ballsInfoList.push_back(std::move(ball));
}

// Draws 0 to 99 and returns the first number whose running total exceeds it. If the table began
// 20, 40, a draw of 25 would give 2. A draw that no entry exceeds gives 9.
int GameMainModel::drawNumber() {
    const int n = random->uniform(0, 99);
    for (int k = 0; k < 8; ++k) {
        if (n < config.number_percent[static_cast<std::size_t>(k)]) {
            return k + 1;
        }
    }
    return 9;
}

// Clears vanished balls off the board, then creates the new ones with ids counting on from
// ballsNumber. Records still in the vanish list have a second holder, so they cannot be reused for
// this batch.
void GameMainModel::addBallsInfo(int count) {
    eraseVanishBallsFromInfoList();
    for (int i = 0; i < count; ++i) {
        createBallInfo(ballsNumber + i);
    }
    // A negative count creates nothing and must not move the id counter back, or ids would repeat.
    ballsNumber += std::max(count, 0);
}

// Compacts the board in place and keeps the order of the remaining balls. A ball leaves only if it
// is not present and is also in the vanish list, so this has to run before
// getVanishAnimationBallsInfoList hands that list out.
void GameMainModel::eraseVanishBallsFromInfoList() {
    selectEnableNeedsWalk();
    placedPositionsCurrent = false;
    const auto inVanishList = [this](const BallInfoPtr& ball) {
        return std::find(vanishAnimationBallsInfoList.begin(), vanishAnimationBallsInfoList.end(),
                         ball) != vanishAnimationBallsInfoList.end();
    };
    std::size_t kept = 0;
    for (std::size_t n = 0; n < ballsInfoList.size(); ++n) {
        BallInfoPtr& ball = ballsInfoList[n];
        if (!ball->presence && inVanishList(ball)) {
            // When the spare list is full the record stays in its slot, to be overwritten by a
            // later ball or cut off by the final resize, which drops the board's hold on it.
            if (spareBallsInfoList.size() < listCapacity) {
                spareBallsInfoList.push_back(std::move(ball));
            }
        } else {
            if (kept != n) {
                ballsInfoList[kept] = std::move(ball);
            }
            ++kept;
        }
    }
    ballsInfoList.resize(kept);
}

GameMainModel::BallInfoList GameMainModel::getVanishAnimationBallsInfoList() {
    // Asked every frame by the scene; a frame with nothing to hand over costs nothing.
    if (vanishAnimationBallsInfoList.empty()) {
        return {};
    }
    BallInfoList handed;
    // Reserving before the swap leaves the model with an empty list that already has room, while
    // the caller gets the filled storage.
    handed.reserve(listCapacity);
    handed.swap(vanishAnimationBallsInfoList);
    return handed;
}

int GameMainModel::getAddBallsNumber() {
    const int count = addBallsNumber;
    addBallsNumber = 0;
    return count;
}

// Returns true if the touch was accepted, even where it changes nothing, as on a chain ball
// further back than the second-to-last. Unknown ids and balls that are not selectable are refused.
bool GameMainModel::touchBall(int id) {
    selectEnableNeedsWalk();
    if (gameStatus == GameStatus::TimeUp || specialBallSelected || centerSelected) {
        return false;
    }
    const auto found = std::find_if(ballsInfoList.begin(), ballsInfoList.end(),
                                    [id](const BallInfoPtr& ball) { return ball->id == id; });
    if (found == ballsInfoList.end() || !(*found)->selectEnable) {
        return false;
    }
    const BallInfoPtr& ball = *found;
    // Set before the sum is checked, so a ball refused for its number still counts as a touch in
    // progress.
    touching = true;
    if (!ball->selected) {
        // The sum may reach the limit but not pass it: with a limit of 10 and a sum of 7, a 3 is
        // accepted and a 4 refused.
        if (ball->number + presentPoints > ballsAddingPointsMaxThreshold) {
            return false;
        }
        ball->selected = true;
        presentPoints += ball->number;
        selectedBallsInfoList.push_back(ball);
        if (ball->type != BallType::Normal) {
            specialBallSelected = true;
        }
    } else {
        // In a chain A, B, C, touching B drops C and subtracts its number, while touching A or C
        // leaves the chain alone. A chain of one has no step to take back.
        const std::size_t length = selectedBallsInfoList.size();
        if (length < 2) {
            return false;
        }
        if (selectedBallsInfoList[length - 2] == ball) {
            // Moving back onto the second-to-last ball takes the last step back.
            BallInfo& last = *selectedBallsInfoList.back();
            last.selected = false;
            presentPoints -= last.number;
            selectedBallsInfoList.pop_back();
        }
    }
    refreshSelectEnable();
    return true;
}

// Recomputes which balls may be touched next. With no special ball selected and no touch in
// progress, the flags stay as they are.
void GameMainModel::refreshSelectEnable() {
    if (specialBallSelected) {
        // A rare honey is always a chain of one.
        for (const BallInfoPtr& ball : ballsInfoList) {
            if (!ball->selected) {
                ball->selectEnable = false;
            }
        }
        selectEnableCurrent = true;
    } else if (touching) {
        checkLengthSelectedBallToRest();
        selectEnableCurrent = true;
    }
}

void GameMainModel::checkLengthSelectedBallToRest() {
    if (selectedBallsInfoList.empty()) {
        return;
    }
    const BallInfo& last = *selectedBallsInfoList.back();
    const float lastX = last.x;
    const float lastY = last.y;
    for (const BallInfoPtr& ball : ballsInfoList) {
        // A selected ball that has already left the board keeps its flag.
        if (!ball->presence && ball->selected) {
            continue;
        }
        const float dx = ball->x - lastX;
        const float dy = ball->y - lastY;
        // Compares squares to avoid a root. An offset of 90 by 120 gives exactly 22500, which
        // still counts as near.
        const bool far = dx * dx + dy * dy > neighbourDistance * neighbourDistance;
        if (!ball->selected && (ball->type != BallType::Normal || far)) {
            ball->selectEnable = false;
        } else {
            // Chain balls stay selectable whatever their distance or number, because stepping back
            // needs a touch on one of them.
            ball->selectEnable =
                ball->number + presentPoints <= ballsAddingPointsMaxThreshold || ball->selected;
        }
    }
}

void GameMainModel::setAllPresentSelectable() {
    selectEnableNeedsWalk();
    for (const BallInfoPtr& ball : ballsInfoList) {
        if (ball->presence) {
            ball->selectEnable = true;
        }
    }
}

// Only marks the record. The caller must also put it in the vanish list, otherwise
// eraseVanishBallsFromInfoList will leave it on the board.
void GameMainModel::vanish(BallInfo& ball) {
    selectEnableNeedsWalk();
    ball.presence = false;
    ball.vanishing = true;
}

// Resolves the chain by its sum. Hitting the current limit clears it, perhaps leaving a special
// ball; hitting the bonus limit outside fever mode clears all of it; any other sum merges it into
// the last ball. A single normal ball is just deselected, and a single special ball sets off its
// effect.
void GameMainModel::releaseBall() {
    selectEnableNeedsWalk();
    if (gameStatus == GameStatus::TimeUp) {
        return;
    }
    touching = false;
    const int length = static_cast<int>(selectedBallsInfoList.size());
    if (length == 0) {
        return;
    }
    // Kept because the loop can change the combo, and a merge zeroes it, while the points are
    // still calculated with the count from before the release.
    const int comboBefore = comboCounts;
    int vanished = 0;
    bool listFilled = false;

    if (length >= 2) {
        const int target = ballsAddingPointsMaxThreshold;
        for (int position = 1; position <= length; ++position) {
            BallInfo& ball = *selectedBallsInfoList[static_cast<std::size_t>(position - 1)];
            const bool isLast = position == length;
            if (presentPoints == target) {
                if (isLast && length >= config.subtractionBall_1_threshold) {
                    // A long chain leaves its last ball behind as a rare honey.
                    ball.type =
                        length >= config.subtractionBall_3_threshold   ? BallType::SubtractionBall3
                        : length >= config.subtractionBall_2_threshold ? BallType::SubtractionBall2
                                                                       : BallType::SubtractionBall1;
                    ball.number = 0;
                    ball.selected = false;
                } else {
                    vanish(ball);
                    ++vanished;
                }
                if (isLast) {
                    selectedBallsInfoList.front()->vanishAnimationType = VanishAnimationType::Erase;
                    updateComboCounts();
                }
                // Coins are paid per position, not once per chain. If the threshold were 5, a
                // chain of 6 would pay the entries for 5 and 6. The threshold must be at least 2
                // to keep the index valid, and positions past 10 pay nothing.
                if (position >= config.coinsChainThreshold) {
                    const int coins =
                        position <= 10
                            ? config.getCoinsNumber_chain[static_cast<std::size_t>(position - 2)]
                            : 0;
                    ball.coinsNumber = coins;
                    coinsNumber += coins;
                }
            } else if (!feverMode && presentPoints == config.ballsAddingPointsMaxThreshold_bonus) {
                vanish(ball);
                ++vanished;
            } else if (!isLast) {
                vanish(ball);
                ++vanished;
            } else {
                // The chain merges into its last ball.
                ball.selected = false;
                // A sum of 7 stays 7, 10 becomes 1 and 13 becomes 3.
                ball.number = presentPoints == 10  ? 1
                              : presentPoints > 10 ? presentPoints - 10
                                                   : presentPoints;
                comboCounts = 0;
                comboTimer = config.comboDurationTime;
                selectedBallsInfoList.front()->vanishAnimationType = VanishAnimationType::Merge;
            }
        }
        // The whole chain is copied, including a last ball that survives. That ball is still
        // present, so the later clean-up keeps it on the board.
        vanishAnimationBallsInfoList = selectedBallsInfoList;
        listFilled = true;
        calculateTotalPoints(getAddingPoints(), comboBefore);
        calculateSpecialWeaponPoints();
    } else {
        BallInfo& ball = *selectedBallsInfoList.front();
        if (specialBallSelected) {
            vanish(ball);
            ++vanished;
            vanishAnimationBallsInfoList = selectedBallsInfoList;
            listFilled = true;
            const int strength = ball.type == BallType::SubtractionBall3   ? 3
                                 : ball.type == BallType::SubtractionBall2 ? 2
                                                                           : 1;
            // The special ball is already first in the list and the effect appends the balls it
            // hits. The effect also adds its points before the combo is updated below.
            vanished += subtractionBallEffect(strength);
            updateComboCounts();
        }
        ball.selected = false;
    }

    if (listFilled && !vanishAnimationBallsInfoList.empty()) {
        // The first record carries the facts about the whole group, such as its length and
        // animation type.
        vanishAnimationBallsInfoList.front()->chainLength = length;
    }
    specialBallSelected = false;
    presentPoints = 0;
    selectedBallsInfoList.clear();
    setAllPresentSelectable();
    if (vanished >= 1) {
        // Each vanished ball is replaced by one new ball: a chain of four that merges loses three
        // and gets three.
        addBallsInfo(vanished);
        // Counted up, not overwritten: the scene may not have taken the previous batch yet,
        // and every created ball needs its sprite.
        addBallsNumber += vanished;
    }
}

// Lowers every present normal ball by strength and returns how many vanished. With strength 2, a 5
// becomes 3 and a 2 vanishes, so no ball is left at zero or below.
int GameMainModel::subtractionBallEffect(int strength) {
    selectEnableNeedsWalk();
    int erased = 0;
    int points = 0;
    const int perBall = atLastBonus ? config.subtractionEffectPerPointsAtLastbonus
                                    : config.subtractionEffectPerPoints;
    for (const BallInfoPtr& ball : ballsInfoList) {
        if (!ball->presence || ball->type != BallType::Normal) {
            continue;
        }
        if (ball->number > strength) {
            ball->number -= strength;
        } else {
            vanish(*ball);
            // Gives a one in getCoinsRate_subtractionEffect chance of coins, so the rate must be
            // at least 1. Draws happen only for vanishing balls.
            const int draw = random->uniform(0, config.getCoinsRate_subtractionEffect - 1);
            if (draw == 0) {
                ball->coinsNumber = config.getCoinsNumber_subtractionEffect;
                coinsNumber += ball->coinsNumber;
            }
            points += perBall;
            ++erased;
        }
        // Balls that were merely lowered are listed too, not just the vanished ones.
        vanishAnimationBallsInfoList.push_back(ball);
    }
    if (!vanishAnimationBallsInfoList.empty()) {
        BallInfo& first = *vanishAnimationBallsInfoList.front();
        first.vanishAnimationType = VanishAnimationType::Subtraction;
        first.atLastBonus = atLastBonus;
    }
    calculateTotalPoints(points, comboCounts);
    return erased;
}

// While this flag is set, touchBall refuses every ball.
void GameMainModel::touchCenter() {
    centerSelected = true;
}

void GameMainModel::releaseCenter() {
    centerSelected = false;
    // Each release starts the wait again from its full length.
    centerTimer = config.remainingTimeForShuffle;
}

// Makes every present normal ball vanish, with coins for each, and leaves special balls in place.
// No replacements are created here; only the count is stored in shuffledBallsNumber.
void GameMainModel::launchShuffle() {
    selectEnableNeedsWalk();
    int shuffled = 0;
    for (const BallInfoPtr& ball : ballsInfoList) {
        if (!ball->presence || ball->type != BallType::Normal) {
            continue;
        }
        vanish(*ball);
        ball->coinsNumber = config.getCoinsNumber_specialWeapon;
        coinsNumber += ball->coinsNumber;
        vanishAnimationBallsInfoList.push_back(ball);
        if (shuffled == 0) {
            ball->vanishAnimationType = VanishAnimationType::Shuffle;
        }
        ++shuffled;
    }
    shuffledBallsNumber = shuffled;
}
