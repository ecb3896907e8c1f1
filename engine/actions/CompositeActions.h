#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its actions one after another. Progress maps onto the parts by their lengths, so a
// frame that crosses a boundary finishes one part and carries the rest of its time into the
// next: many small steps end in the same state as one large step.
class Sequence : public ActionInterval {
  public:
    // Null entries are skipped, so the familiar trailing nullptr is accepted.
    template <class... A>
    static Sequence* create(A... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;

  private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<float> ends_;                 // cumulative end time of each part
    int current_ = -1;                        // the part started last
    bool currentStopped_ = false;
    bool currentFired_ = false;  // the current part is instant and has happened
};

// Runs its actions side by side; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    template <class... A>
    static Spawn* create(A... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;

  private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<char> finished_;  // instant parts that have happened
};

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override {
        return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_);
    }
    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned total_ = 0;
    bool innerRunning_ = false;
};

// Runs an action again and again until stopped; time left over at the end of one round
// goes into the next.
class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override {
        return create(static_cast<ActionInterval*>(inner_->clone()));
    }
    ActionInterval* getInnerAction() const { return inner_; }

  private:
    ActionInterval* inner_ = nullptr;
};

}  // namespace engine
