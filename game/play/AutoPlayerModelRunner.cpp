/*
 * Plays a whole game on the model by alternating plans and frames. playToResults asks the planner
 * for a move, execute turns its steps into touches on the model, and wait and frame let time pass
 * between them. Each way out of a touch goes through touchEnded, which releases hole and ball and
 * keeps the chain and honey counts. The frame count in result_ is shared, so time spent inside a
 * plan also uses up maxFrames.
 */
#include "game/play/AutoPlayerModelRunner.h"

#include <algorithm>
#include <cmath>

namespace {

using Status = GameMainModel::GameStatus;

// Grid of the bot's jar: six columns, 100 design pixels apart, so that the eight balls
// around a ball are within the chain's reach and no other is.
constexpr int gridColumns = 6;
constexpr float gridSpacing = 100.0f;
constexpr float gridLeft = 70.0f;
constexpr float gridBottom = 130.0f;

}  // namespace

AutoPlayerModelRunner::AutoPlayerModelRunner(GameMainModel& model, AutoPlayer planner,
                                             Options options)
    : model_(model), planner_(planner), options_(options) {
    positions_.reserve(64);
}

void AutoPlayerModelRunner::frame() {
    // Both are read before the frame step, so the observer gets what earlier touches and the
    // previous step left behind, not the outcome of this frame.
    const GameMainModel::BallInfoList vanished = model_.getVanishAnimationBallsInfoList();
    const int added = model_.getAddBallsNumber();
    if (observer_) {
        observer_(model_, vanished, added);
    }
    // A place depends only on the list position, so the grid is laid out once and grows
    // only when the list does; the model reads as many places as it has records.
    const std::size_t count = model_.peekBallsInfoList().size();
    for (std::size_t i = positions_.size(); i < count; ++i) {
        // Index 7 falls in column 1, row 1, which is the point (170, 230).
        const int column = static_cast<int>(i) % gridColumns;
        const int row = static_cast<int>(i) / gridColumns;
        positions_.push_back({gridLeft + gridSpacing * static_cast<float>(column),
                              gridBottom + gridSpacing * static_cast<float>(row)});
    }
    model_.receiveDtAndBallsPosition(options_.frameSeconds, positions_);
    ++result_.frames;
}

// LastBonus counts as well, so lifts and refused touches in either state stay out of the
// statistics.
bool AutoPlayerModelRunner::timeIsUp() const {
    const Status status = model_.getGameStatus();
    return status == Status::TimeUp || status == Status::LastBonus;
}

bool AutoPlayerModelRunner::wait(float seconds) {
    // 0.2 seconds at 60 frames a second gives 12 frames. The minimum of one makes even a zero wait
    // move the clock, which keeps playToResults from spinning when plans are empty. Reaching
    // maxFrames ends the loop but still returns true, since only time up reports false.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / options_.frameSeconds)));
    for (int i = 0; i < frames && result_.frames < options_.maxFrames; ++i) {
        frame();
        if (timeIsUp()) {
            return false;
        }
    }
    return true;
}

void AutoPlayerModelRunner::touchEnded() {
    // What lifting the finger does on the play screen.
    model_.releaseCenter();
    // Length, points and honey are read before releaseBall, because they describe the chain as it
    // stood when the finger was lifted. A lone ball that is no honey adds to no count.
    const auto& chain = model_.peekSelectedBallsInfoList();
    const int length = static_cast<int>(chain.size());
    const bool erases = model_.getPresentPoints() == model_.getBallsAddingPointsMaxThreshold();
    const bool honey = model_.isSpecialBallSelected();
    const bool counts = !timeIsUp();
    model_.releaseBall();
    if (!counts) {
        return;
    }
    if (length >= 2) {
        ++result_.chainsReleased;
        result_.chainBalls += length;
        if (erases) {
            ++result_.chainsErased;
        }
    } else if (length == 1 && honey) {
        ++result_.rareHoneysTapped;
    }
}

bool AutoPlayerModelRunner::execute(const AutoPlayerPlan& plan) {
    using Kind = AutoPlayerStep::Kind;
    for (const AutoPlayerStep& step : plan.steps) {
        switch (step.kind) {
            case Kind::TouchDown:
                if (!model_.touchBall(step.ballId)) {
                    // A refusal after time up is expected and not counted. The finger is lifted
                    // all the same, so the balls already touched do not stay selected into the
                    // next plan.
                    result_.refusedTouches += timeIsUp() ? 0 : 1;
                    touchEnded();
                    return false;
                }
                break;
            case Kind::MoveTo:
                if (!wait(options_.secondsPerMove)) {
                    touchEnded();
                    return false;
                }
                if (!model_.touchBall(step.ballId)) {
                    result_.refusedTouches += timeIsUp() ? 0 : 1;
                    touchEnded();
                    return false;
                }
                break;
            case Kind::Release:
                touchEnded();
                break;
            case Kind::HoldHole: {
                model_.touchCenter();
                // Held until the shuffle fires (the model lets go of the hole itself) or a while
                // past the hold time, whichever comes first.
                const int limit =
                    static_cast<int>(std::ceil((step.seconds + 0.5f) / options_.frameSeconds));
                for (int i = 0; i < limit && model_.isCenterSelected() && !timeIsUp(); ++i) {
                    frame();
                }
                // Must be read before touchEnded, which calls releaseCenter itself: afterwards a
                // hole still held could not be told from one the shuffle let go.
                const bool shuffled = !model_.isCenterSelected() && !timeIsUp();
                touchEnded();
                if (!shuffled) {
                    return false;
                }
                ++result_.shuffles;
                break;
            }
            case Kind::PressSpecialWeapon: {
                // The charge is read before the press, as firing may use it up. The button is
                // pressed either way, but only a full charge counts as a shot.
                const bool charged = model_.getSpecialWeaponChargedPercent() == 100.0f;
                model_.pressSpecialWeaponButton();
                if (!charged) {
                    return false;
                }
                ++result_.weaponsFired;
                break;
            }
        }
    }
    return true;
}

AutoPlayerModelRunner::Result AutoPlayerModelRunner::playToResults() {
    while (result_.frames < options_.maxFrames) {
        const Status status = model_.getGameStatus();
        if (status == Status::TimeUp || status == Status::LastBonus) {
            // The continue is taken once, while the extend count is still zero; the loop then
            // reads the status afresh.
            if (options_.takeContinue && model_.getGameExtendCounts() == 0) {
                model_.gameExtend();
                ++result_.continues;
                continue;
            }
            // Each launch is followed by a frame of its own, so one effect's records are handed
            // over before the next launch.
            while (model_.hasLastBonus() && result_.frames < options_.maxFrames) {
                model_.lastBonusLaunch();
                ++result_.lastBonusEffects;
                frame();
            }
            // One more frame so that the scene's part sees the last effect's records.
            frame();
            result_.reachedResults = true;
            break;
        }
        if (status == Status::Ready) {
            frame();
            continue;
        }
        const AutoPlayerPlan plan = planner_.planNextMove(model_);
        if (!plan.empty()) {
            // The result is ignored on purpose: after a plan cut short, the next turn reads the
            // status again and plans from the model as it is.
            execute(plan);
        }
        wait(options_.thinkSeconds);
    }
    result_.totalPoints = model_.getTotalPoints();
    result_.coins = model_.getCoinsNumber();
    return result_;
}
