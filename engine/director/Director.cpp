/*
 * Drives the frame loop and decides which scene is on screen. Scene calls only edit the stack and
 * record nextScene_; tick() performs the switch later, after the scheduler and actions have run
 * and before drawing. A transition runs as a scene of its own until finishTransition() puts the
 * incoming scene in its place. Frame size, design size and policy are combined into one
 * design-to-pixel transform, shared by rendering and the coordinate conversions, so every change
 * to them goes through applyResolution().
 */
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/MainQueue.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TransitionScene.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    if (!g_director) g_director = new Director();
    return g_director;
}

// Unlike getInstance(), this does not create the director, so it answers null until something else
// has.
Director* Director::peekInstance() {
    return g_director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    applyResolution();
}

Director::~Director() = default;

void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    applyResolution();
}

void Director::setFrameSize(float width, float height) {
    // At least 1 in each direction, because applyResolution() divides by these sizes and by the
    // scale made from them.
    frameSize_ = {std::max(width, 1.0f), std::max(height, 1.0f)};
    applyResolution();
}

void Director::setDesignResolution(float width, float height, ResolutionPolicy policy) {
    designSize_ = {std::max(width, 1.0f), std::max(height, 1.0f)};
    policy_ = policy;
    applyResolution();
}

ResolutionPolicy Director::policyForFrame(double frameWidth, double frameHeight, double tallRatio) {
    if (frameWidth <= 0) return ResolutionPolicy::ShowAll;
    // With a tallRatio of 1.5, a 1080x2400 frame (about 2.22) gets FixedWidth and a 1080x1500 one
    // (about 1.39) gets ShowAll.
    return frameHeight / frameWidth > tallRatio ? ResolutionPolicy::FixedWidth
                                                : ResolutionPolicy::ShowAll;
}

void Director::applyResolution() {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    // FixedWidth fills the width and lets the visible height vary: design 640x960 on 1080x2400
    // gives scale 1.6875 and a height of about 1422. ShowAll keeps the design size and centres it,
    // here with borders of 390 pixels above and below.
    if (policy_ == ResolutionPolicy::FixedWidth) {
        scale = frameSize_.width / designSize_.width;
        winSize_ = {designSize_.width, frameSize_.height / scale};
    } else {
        scale =
            std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
        winSize_ = designSize_;
        offsetX = (frameSize_.width - designSize_.width * scale) * 0.5f;
        offsetY = (frameSize_.height - designSize_.height * scale) * 0.5f;
    }
    visibleSize_ = winSize_;
    visibleOrigin_ = {};
    // Design y grows upwards from the bottom border; pixel y downwards from the top.
    designToPixels_ = AffineTransform{scale, 0, 0, -scale, offsetX, frameSize_.height - offsetY};
    if (renderer_) {
        renderer_->setViewport(static_cast<int>(frameSize_.width),
                               static_cast<int>(frameSize_.height), designToPixels_);
    }
}

Vec2 Director::convertToGL(Vec2 pixelPoint) const {
    return designToPixels_.inverted().apply(pixelPoint);
}

Vec2 Director::convertToUI(Vec2 designPoint) const {
    return designToPixels_.apply(designPoint);
}

void Director::setContentScaleFactor(float factor) {
    if (factor > 0) contentScaleFactor_ = factor;
}

// --- scenes -----------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene || runningScene_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Only the top entry changes; the scene on screen stays alive through runningScene_ until the
    // switch in tick().
    if (stack_.empty()) {
        stack_.emplace_back(scene);
    } else {
        stack_.back() = scene;
    }
    sendCleanupToScene_ = true;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The covered scene remains on the stack and will be shown again, so it must exit without
    // being cleaned up.
    sendCleanupToScene_ = false;
    stack_.emplace_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = stack_.back();
}

Scene* Director::sceneBelowTop() const {
    return stack_.size() >= 2 ? stack_[stack_.size() - 2].get() : nullptr;
}

void Director::popSceneInto(Scene* transition) {
    if (!transition || stack_.size() < 2) {
        popScene();
        return;
    }
    // The transition is not put on the stack: the scene it leads to is already there, now on top.
    stack_.pop_back();
    sendCleanupToScene_ = true;
    nextScene_ = transition;
}

void Director::setNextScene() {
    // The request is moved out first, so a scene callback below can ask for another scene without
    // it being overwritten.
    RefPtr<Scene> next = std::move(nextScene_);
    nextScene_.reset();
    // This reference keeps the old scene alive through its exit callbacks, even if the stack has
    // already dropped it.
    RefPtr<Scene> old = runningScene_;
    if (next == old) return;
    eventDispatcher_->cancelAllTouches();

    const bool nextIsTransition = next->isTransition();
    const bool oldIsTransition = old && old->isTransition();
    // A transition takes over the old scene: it keeps drawing it and lets it go at the end.
    if (nextIsTransition) {
        auto* transition = static_cast<TransitionScene*>(next.get());
        if (old && oldIsTransition) {
            // A transition cut short by another: the new one starts from a clean slate.
            old->onExit();
            old->cleanup();
            transition->setOutScene(nullptr, false);
        } else {
            transition->setOutScene(old.get(), sendCleanupToScene_);
        }
    } else if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_) old->cleanup();
    }
    runningScene_ = next;
    // A scene brought in by a transition may already be running and must not be entered twice.
    if (!next->isRunning()) next->onEnter();
    // For a transition this call waits until finishTransition(), which makes it on the incoming
    // scene.
    if (!nextIsTransition) next->onEnterTransitionDidFinish();
}

void Director::finishTransition(Scene* transition, Scene* incoming) {
    // Ignores a late finish from a transition that has since been replaced on screen.
    if (runningScene_.get() != transition || !incoming) return;
    // Replacing the stack entry and runningScene_ could drop the last references while the
    // transition is still in use here.
    RefPtr<Scene> keep(transition);
    // A transition started by replaceScene() or pushScene() holds the top entry; after
    // popSceneInto() the incoming scene is already there.
    if (!stack_.empty() && stack_.back() == transition) stack_.back() = incoming;
    // The incoming scene is already running; only the transition itself leaves.
    transition->onExit();
    transition->cleanup();
    runningScene_ = incoming;
    if (nextScene_ == transition) nextScene_.reset();
    incoming->onEnterTransitionDidFinish();
}

// --- frame loop -------------------------------------------------------------------------

void Director::tick(float dt) {
    // Runs even while the animation is stopped, so work posted by other threads is still
    // delivered.
    MainQueue::instance().runPending();
    if (!animating_) return;
    deltaTime_ = std::max(dt, 0.0f);
    // The clock moves before the scheduler and actions, so they read this frame's time.
    Clock::instance().advance(deltaTime_);

    scheduler_->update(deltaTime_);
    actionManager_->update(deltaTime_);
    if (nextScene_) setNextScene();
    drawScene();
    ++totalFrames_;
    // Drained last, so objects autoreleased during the updates survive until the frame has been
    // drawn.
    AutoreleasePool::current().drain();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame(clearColor_);
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

void Director::reset() {
    // The local reference keeps the scene alive during its callbacks, while the director already
    // shows no running scene.
    RefPtr<Scene> running = std::move(runningScene_);
    runningScene_.reset();
    nextScene_.reset();
    if (running) {
        if (running->isRunning()) running->onExit();
        running->cleanup();
    }
    for (auto& s : stack_) {
        // These scenes are covered by another or not yet entered, so they get cleanup() without
        // onExit().
        if (s && s != running) s->cleanup();
    }
    stack_.clear();
    running.reset();
    eventDispatcher_->removeAllListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    AutoreleasePool::current().drain();
    sendCleanupToScene_ = false;
    animating_ = true;
    ended_ = false;
    animationInterval_ = 1.0 / 60.0;
    totalFrames_ = 0;
    deltaTime_ = 0;
    contentScaleFactor_ = 1.0f;
    // Cleared before applyResolution(), so the restored 640x960 viewport is not sent to the old
    // renderer.
    renderer_ = nullptr;
    frameSize_ = {640, 960};
    designSize_ = {640, 960};
    policy_ = ResolutionPolicy::ShowAll;
    applyResolution();
}

}  // namespace engine
