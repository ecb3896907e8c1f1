/*
 * Wraps an interval action so that it keeps its duration but runs along a curve. ActionEase holds
 * the inner action and passes start and stop on to it, while the two macros stamp out the concrete
 * classes that supply create(), clone() and ease(). Progress flows one way: update(t) on the
 * wrapper becomes update(ease(t)) on the inner action. A null action makes create() return
 * nullptr, so the rest of the code can rely on inner_ being set.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

// Runs an inner action with its progress reshaped by an easing curve.
class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    // Starts the wrapper and then the inner action on the same node, so the inner action has
    // recorded its starting values before the first update().
    void startWithTarget(Node* target) override;
    void stop() override;
    // The back and elastic curves leave [0, 1] on the way, so the inner action must cope with such
    // progress. With backIn, t = 0.5 gives about -0.088: a move of 100 units is then 8.8 units
    // behind its start.
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

  protected:
    // Needs a non-null action, which is dereferenced at once; create() checks this first. The
    // duration is read here, once.
    bool initWithAction(ActionInterval* action);
    // Must give 0 at t = 0 and 1 at t = 1, or the inner action will not finish on its end values.
    virtual float ease(float t) const = 0;
    // Held by the reference taken in initWithAction() and given back in the destructor.
    ActionInterval* inner_ = nullptr;
};

// One class per curve; each is created as Name::create(action).
#define ENGINE_EASE_ACTION(Name, curve)                                   \
    class Name : public ActionEase {                                      \
      public:                                                             \
        static Name* create(ActionInterval* action) {                     \
            if (!action) return nullptr;                                  \
            auto* a = new Name();                                         \
            a->initWithAction(action);                                    \
            return autoreleased(a);                                       \
        }                                                                 \
        Name* clone() const override {                                    \
            return create(static_cast<ActionInterval*>(inner_->clone())); \
        }                                                                 \
                                                                          \
      protected:                                                          \
        float ease(float t) const override { return easing::curve(t); }   \
    };

// The second argument names a function in easing::. Here quadIn squares the progress, so halfway
// through the time the inner action is a quarter done (0.5 * 0.5 = 0.25). clone() copies the inner
// action as well, because that action stores the state of its run and two wrappers sharing it
// would overwrite each other's.
ENGINE_EASE_ACTION(EaseQuadraticActionIn, quadIn)
ENGINE_EASE_ACTION(EaseQuadraticActionOut, quadOut)
ENGINE_EASE_ACTION(EaseQuadraticActionInOut, quadInOut)
ENGINE_EASE_ACTION(EaseCubicActionIn, cubicIn)
ENGINE_EASE_ACTION(EaseCubicActionOut, cubicOut)
ENGINE_EASE_ACTION(EaseCubicActionInOut, cubicInOut)
ENGINE_EASE_ACTION(EaseQuarticActionIn, quartIn)
ENGINE_EASE_ACTION(EaseQuarticActionOut, quartOut)
ENGINE_EASE_ACTION(EaseQuarticActionInOut, quartInOut)
ENGINE_EASE_ACTION(EaseSineIn, sineIn)
ENGINE_EASE_ACTION(EaseSineOut, sineOut)
ENGINE_EASE_ACTION(EaseSineInOut, sineInOut)
ENGINE_EASE_ACTION(EaseBackIn, backIn)
ENGINE_EASE_ACTION(EaseBackOut, backOut)
ENGINE_EASE_ACTION(EaseBackInOut, backInOut)
ENGINE_EASE_ACTION(EaseBounceIn, bounceIn)
ENGINE_EASE_ACTION(EaseBounceOut, bounceOut)
ENGINE_EASE_ACTION(EaseBounceInOut, bounceInOut)

#undef ENGINE_EASE_ACTION

// Curves with a parameter: the elastic period and the power rate.
#define ENGINE_EASE_ACTION_WITH(Name, curve, param, fallback)                     \
    class Name : public ActionEase {                                              \
      public:                                                                     \
        static Name* create(ActionInterval* action, float param = fallback) {     \
            if (!action) return nullptr;                                          \
            auto* a = new Name();                                                 \
            a->initWithAction(action);                                            \
            a->param_ = param;                                                    \
            return autoreleased(a);                                               \
        }                                                                         \
        Name* clone() const override {                                            \
            return create(static_cast<ActionInterval*>(inner_->clone()), param_); \
        }                                                                         \
                                                                                  \
      protected:                                                                  \
        float ease(float t) const override { return easing::curve(t, param_); }   \
        float param_ = fallback;                                                  \
    };

ENGINE_EASE_ACTION_WITH(EaseElasticIn, elasticIn, period, 0.3f)
ENGINE_EASE_ACTION_WITH(EaseElasticOut, elasticOut, period, 0.3f)
ENGINE_EASE_ACTION_WITH(EaseElasticInOut, elasticInOut, period, 0.3f)
ENGINE_EASE_ACTION_WITH(EaseIn, powerIn, rate, 2.0f)
ENGINE_EASE_ACTION_WITH(EaseOut, powerOut, rate, 2.0f)
ENGINE_EASE_ACTION_WITH(EaseInOut, powerInOut, rate, 2.0f)

#undef ENGINE_EASE_ACTION_WITH

}  // namespace engine
