/*
 * Forwards start, stop and progress to a retained inner action and bends only the progress,
 * through ease(); initWithAction() must have set that action before the others run.
 */
#include "engine/actions/EaseActions.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    action->retain();
    inner_ = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

}  // namespace engine
