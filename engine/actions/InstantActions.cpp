/*
 * Does the whole work of each instant action in update(), whatever t is: it calls a function or
 * makes one change to the target. These methods keep no record of having run, so a second call
 * repeats the effect, and it is up to the caller to fire them once per pass.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc();
    a->function_ = std::move(function);
    return autoreleased(a);
}

void CallFunc::update(float t) {
    // Calling an empty std::function throws, so an action created without a function does nothing.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* a = new CallFuncN();
    a->function_ = std::move(function);
    return autoreleased(a);
}

void CallFuncN::update(float t) {
    if (function_) function_(target_);
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(float t) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float t) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}
void ToggleVisibility::update(float t) {
    // Reads the flag at the moment of firing, so two firings cancel out.
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return autoreleased(a);
}

void RemoveSelf::update(float t) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return autoreleased(a);
}

void Place::update(float t) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
