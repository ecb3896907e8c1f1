/*
 * Turns the planner's steps into touches, at most one step per frame. onFrame first checks that
 * the play area accepts input, then sits out any wait, fetches a new plan when the old one is used
 * up, and carries out the current step. Touches go out through send, which remembers where the
 * finger is so that later slides and lifts start from there. Balls are looked up again at each
 * step, so the finger follows them as they move.
 */
#include "game/dev/AutoPlayDriver.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "game/play/CustomPhysicsSprite.h"
#include "game/play/GameMainScene.h"
#include "game/play/GameMainUserController.h"

using engine::TouchPhase;
using engine::Vec2;

AutoPlayDriver::AutoPlayDriver(TouchSink sink, Pace pace) : sink_(std::move(sink)), pace_(pace) {}

void AutoPlayDriver::send(TouchPhase phase, Vec2 point) {
    finger_ = point;
    ++touches_;
    if (sink_) sink_(phase, point);
}

// Ends the touch where the finger last was and throws away the rest of the plan, so the next turn
// plans afresh from the model.
void AutoPlayDriver::lift() {
    if (fingerDown_) send(TouchPhase::Ended, finger_);
    fingerDown_ = false;
    plan_.steps.clear();
    step_ = 0;
    holdFrames_ = 0;
}

bool AutoPlayDriver::canPlay(GameMainScene* scene) const {
    return scene && scene->isTouchListenerAttached() && !scene->getIsUpdateSuspended() &&
           !scene->isTimeup();
}

bool AutoPlayDriver::pointOfBall(GameMainScene* scene, int id, Vec2& out) const {
    CustomPhysicsSprite* ball = scene->getBallAtId(id);
    // A planned ball may have left the field since the plan was made; the caller then gives up the
    // chain.
    if (!ball || !ball->isPresence() || !ball->getParent()) return false;
    Vec2 p = ball->getPosition();
    // A ball lying over the hole is touched on its far side, as a finger would: the hole is
    // asked before any ball.
    engine::Node* dust = scene->getDust();
    if (dust && GameMainUserController::circleContainPoint(dust, p)) {
        Vec2 away = (p - dust->getPosition()).normalized();
        // A ball exactly on the hole's centre gives no direction, so the point is pushed to the
        // right.
        if (away.x == 0 && away.y == 0) away = {1, 0};
        const engine::Size size = ball->getContentSize();
        // For a 100 by 100 ball the push is 200 * 0.3 * 0.85 = 51 units from the ball's centre,
        // directly away from the hole.
        p = p + away * ((size.width + size.height) * 0.3f * 0.85f);
    }
    out = ball->getParent()->convertToWorldSpace(p);
    return true;
}

void AutoPlayDriver::onFrame(GameMainScene* scene) {
    if (!canPlay(scene)) {
        // Time up, the cut-in or a pause took the play area away: the finger comes off.
        if (fingerDown_) lift();
        // The plan goes even when the finger was already up, since the balls it names may have
        // changed by the time play resumes.
        plan_.steps.clear();
        step_ = 0;
        return;
    }
    // A wait of 6 lets six frames pass here, and the seventh acts. Frames in which play is not
    // possible do not count.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (step_ >= plan_.steps.size()) {
        plan_ = planner_.planNextMove(scene->getModel());
        step_ = 0;
        // With no move to make, the planner is left alone for a while instead of being asked again
        // on every frame.
        if (plan_.empty()) {
            wait_ = pace_.framesToThink;
            return;
        }
        ++plans_;
    }
    const AutoPlayerStep& s = plan_.steps[step_];
    Vec2 p;
    switch (s.kind) {
        case AutoPlayerStep::Kind::TouchDown:
            // The finger is still up here, so lift only drops the plan.
            if (!pointOfBall(scene, s.ballId, p)) {
                lift();
                wait_ = pace_.framesToThink;
                return;
            }
            send(TouchPhase::Began, p);
            fingerDown_ = true;
            wait_ = pace_.framesPerMove;
            ++step_;
            return;
        case AutoPlayerStep::Kind::MoveTo: {
            // The chain is broken part way: the finger comes up where it is, and a new plan
            // follows after the pause.
            if (!pointOfBall(scene, s.ballId, p)) {
                lift();
                wait_ = pace_.framesToThink;
                return;
            }
            // Half way first, then onto the ball: a finger slides, it does not jump.
            send(TouchPhase::Moved, (finger_ + p) * 0.5f);
            send(TouchPhase::Moved, p);
            wait_ = pace_.framesPerMove;
            ++step_;
            return;
        }
        case AutoPlayerStep::Kind::Release:
            send(TouchPhase::Ended, finger_);
            fingerDown_ = false;
            wait_ = pace_.framesToThink;
            ++step_;
            return;
        case AutoPlayerStep::Kind::HoldHole: {
            engine::Node* dust = scene->getDust();
            if (!dust || !dust->getParent()) {
                ++step_;
                return;
            }
            // Zero means that the press has not begun yet. The first frame touches down and sets
            // the count, and the later ones run it down.
            if (holdFrames_ == 0) {
                send(TouchPhase::Began,
                     dust->getParent()->convertToWorldSpace(dust->getPosition()));
                fingerDown_ = true;
                // Seconds become frames at 60 a second, rounded up, with 6 to spare: 0.5 s gives
                // 30 + 6 = 36, and the finger lifts on the 36th frame after touch down.
                holdFrames_ = static_cast<int>(std::ceil(s.seconds * 60.0f)) + 6;
                return;
            }
            if (--holdFrames_ > 0) return;
            send(TouchPhase::Ended, finger_);
            fingerDown_ = false;
            wait_ = pace_.framesToThink;
            ++step_;
            return;
        }
        case AutoPlayerStep::Kind::PressSpecialWeapon: {
            engine::ui::Button* button = scene->getSpecialWeaponButton();
            // A button that cannot be pressed now is passed over, and the plan goes on with its
            // next step on the following frame.
            if (!button || !button->isTouchEnabled() || !button->getParent()) {
                ++step_;
                return;
            }
            const engine::Size size = button->getContentSize();
            const Vec2 centre =
                button->convertToWorldSpace(Vec2{size.width * 0.5f, size.height * 0.5f});
            send(TouchPhase::Began, centre);
            send(TouchPhase::Ended, centre);
            wait_ = pace_.framesToThink;
            ++step_;
            return;
        }
    }
}
