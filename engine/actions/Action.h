#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager steps running actions once
// per frame; composite actions (sequence, spawn, repeat) drive their parts through update().
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Detaches from the target; the action manager calls it when the action ends or is
    // stopped.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Sets the state for progress t in [0, 1].
    virtual void update(float t) {}
    virtual bool isDone() const = 0;
    // A fresh, unstarted copy.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known length (instant actions have length 0).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

  protected:
    float duration_ = 0;
};

// Lasts duration seconds; progress is elapsed / duration.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float getElapsed() const { return elapsed_; }

  protected:
    bool initWithDuration(float d);
    float elapsed_ = 0;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  protected:
    bool done_ = false;
};

// Helper for the create() functions: a new action with its first reference autoreleased.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace engine
