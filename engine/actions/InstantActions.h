/*
 * Declares actions that act at a single moment instead of over time. The create() functions return
 * autoreleased objects, so a caller that keeps one beyond the present pool must retain it. What
 * create() stores is not changed by running the action, which lets clone() pass the same values to
 * create() again.
 */
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Math.h"

namespace engine {

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override { return create(function_); }

  private:
    // clone() copies the function object, but pointers and references captured in it still lead to
    // the same things, which must outlive each copy.
    std::function<void()> function_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;
    CallFuncN* clone() const override { return create(function_); }

  private:
    std::function<void(Node*)> function_;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override { return create(); }
};

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override { return create(); }
};

// Takes the node out of its parent (by default also stopping its actions and schedules).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override { return create(cleanup_); }

  private:
    bool cleanup_ = true;
};

// Puts the node at a fixed position, wherever it was before.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override { return create(position_); }

  private:
    Vec2 position_;
};

}  // namespace engine
