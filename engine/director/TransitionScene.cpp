/*
 * Runs a scene switch as a scene of its own that holds the outgoing and incoming scenes and draws
 * both. update() turns elapsed time into a progress from 0 to 1 for layout(), and at 1 finish()
 * takes the outgoing scene off and hands the incoming one to the director. onExit() and cleanup()
 * deal with a transition that is replaced before then.
 */
#include "engine/director/TransitionScene.h"

#include <algorithm>

#include "engine/actions/Easing.h"
#include "engine/director/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* in) {
    if (!in || in->isTransition()) return false;
    Scene::init();
    duration_ = std::max(duration, 0.0f);
    in_ = in;
    return true;
}

void TransitionScene::setOutScene(Scene* out, bool cleanupOut) {
    // A scene that is also the incoming one is dropped here, or finish() would exit the scene it
    // is bringing in.
    out_ = out == in_.get() ? nullptr : out;
    cleanupOut_ = cleanupOut;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    if (!in_->isRunning()) in_->onEnter();
    elapsed_ = 0;
    finished_ = false;
    layout(0);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // A duration of 0 finishes on the first update, without dividing by zero.
    const float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    layout(t);
    if (t >= 1) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    // Keeps this object alive to the end of the call, even if the director lets go of it in
    // finishTransition().
    RefPtr<TransitionScene> keep(this);
    in_->setPosition(0, 0);
    if (RefPtr<Scene> out = std::move(out_)) {
        out_.reset();
        if (out->isRunning()) out->onExit();
        if (cleanupOut_) out->cleanup();
    }
    Director::getInstance()->finishTransition(this, in_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Replaced before the end: neither scene stays running through this transition.
    if (!finished_) {
        if (out_ && out_->isRunning()) out_->onExit();
        if (in_ && in_->isRunning()) in_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (!finished_) {
        if (out_ && cleanupOut_) out_->cleanup();
        if (in_) in_->cleanup();
        // A second cleanup() or a late update() then leaves both scenes alone.
        finished_ = true;
    }
    out_.reset();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform,
                            std::uint8_t parentOpacity, Color3B parentColor) {
    // The outgoing scene is drawn first, so the incoming one covers it.
    if (out_) out_->visit(renderer, parentTransform, parentOpacity, parentColor);
    if (in_) in_->visit(renderer, parentTransform, parentOpacity, parentColor);
}

TransitionSlideInB* TransitionSlideInB::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionSlideInB>(duration, scene);
}

void TransitionSlideInB::layout(float t) {
    const float h = Director::getInstance()->getWinSize().height;
    // Runs from -h to 0: with a height of 960 and an eased value of 0.75 the scene stands at -240.
    in_->setPosition(0, -h * (1 - easing::quadOut(t)));
}

TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionSlideInT>(duration, scene);
}

void TransitionSlideInT::layout(float t) {
    const float h = Director::getInstance()->getWinSize().height;
    in_->setPosition(0, h * (1 - easing::quadOut(t)));
}

}  // namespace engine
