/*
 * Builds actions out of other actions: one after another, side by side, or repeated. A composite
 * retains its parts when created, releases them in its destructor, and passes start, stop and
 * progress on to them. Sequence, Spawn and Repeat get their progress through update() and convert
 * it to each part's own, while RepeatForever works in step() on plain time. A part may stop the
 * composite that is running it, so the loops compare target_ with the target saved at entry after
 * updating a part, and leave if it changed.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

// --- Sequence ---------------------------------------------------------------------------

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        total += a->getDuration();
        // ends_ holds running totals: parts of 1, 0 and 2 seconds give 1, 1 and 3.
        s->ends_.push_back(total);
    }
    s->initWithDuration(total);
    return autoreleased(s);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_)
        copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return createWithVector(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means that no part has started; the first update() starts part 0 through its catch-up
    // loop.
    current_ = -1;
    currentStopped_ = false;
    currentFired_ = false;
}

void Sequence::stop() {
    if (current_ >= 0 && !currentStopped_) {
        currentStopped_ = true;
        actions_[static_cast<std::size_t>(current_)]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // With parts of 1, 0 and 2 seconds, t = 0.5 gives now = 1.5 and wanted = 2. If part 0 was
    // running, it gets its final update and stops, the instant part starts, fires and stops, and
    // part 2 starts with local = (1.5 - 1) / 2 = 0.25.
    const int count = static_cast<int>(actions_.size());
    if (count == 0 || !target_) return;
    const float now = t * duration_;
    // The part that holds "now": the first that ends after it (the last one from t = 1 on).
    int wanted = count - 1;
    if (t < 1) {
        for (int i = 0; i < count; ++i) {
            if (ends_[static_cast<std::size_t>(i)] > now) {
                wanted = i;
                break;
            }
        }
    }
    Node* const target = target_;
    // Finish every part the time has passed, each at exactly its end, then start the next.
    while (current_ < wanted) {
        if (current_ >= 0 && !currentStopped_) {
            FiniteTimeAction* done = actions_[static_cast<std::size_t>(current_)];
            // An instant part that fired in an earlier update must not fire again when it is
            // passed.
            if (!currentFired_) {
                done->update(1.0f);
                if (target_ != target) return;  // the part stopped this sequence
            }
            // Marked before the call, so that a stop() of the whole sequence from inside it does
            // not stop this part twice.
            currentStopped_ = true;
            done->stop();
        }
        ++current_;
        currentStopped_ = false;
        currentFired_ = false;
        actions_[static_cast<std::size_t>(current_)]->startWithTarget(target);
    }
    if (currentStopped_) return;
    FiniteTimeAction* part = actions_[static_cast<std::size_t>(current_)];
    const float d = part->getDuration();
    if (d <= 0) {
        // Instant parts happen once, however often the sequence is updated at their time.
        if (!currentFired_) {
            currentFired_ = true;
            part->update(1.0f);
        }
        return;
    }
    const float start = current_ > 0 ? ends_[static_cast<std::size_t>(current_ - 1)] : 0.0f;
    float local = (now - start) / d;
    // Set outright, because rounding in the division could miss 1; below t = 1 the cap keeps
    // rounding from passing it. Past the end nothing is capped: t = 1.1 in the example of 1, 0 and
    // 2 seconds gives (3.3 - 1) / 2 = 1.15.
    if (t == 1.0f) {
        local = 1.0f;
    } else if (t < 1.0f) {
        local = std::min(local, 1.0f);
    }
    // Beyond 1 (an overshooting easing around the sequence) the last part overshoots too.
    part->update(local);
}

// --- Spawn ------------------------------------------------------------------------------

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->finished_.assign(s->actions_.size(), 0);
    s->initWithDuration(longest);
    return autoreleased(s);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_)
        copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return createWithVector(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // These flags matter for parts of zero length, and clearing them lets such parts fire again
    // when the spawn is restarted.
    std::fill(finished_.begin(), finished_.end(), 0);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (FiniteTimeAction* a : actions_) a->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    Node* const target = target_;
    const float now = t * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        FiniteTimeAction* a = actions_[i];
        const float d = a->getDuration();
        if (d <= 0) {
            if (finished_[i]) continue;  // instant parts happen once
            finished_[i] = 1;
            a->update(1.0f);
        } else if (d < duration_) {
            // A shorter part holds its end once its time is over.
            a->update(t >= 1 ? 1.0f : std::min(now / d, 1.0f));
        } else {
            // The longest part follows the spawn's progress, overshoot included.
            a->update(t);
        }
        if (target_ != target) return;
    }
}

// --- Repeat -----------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new Repeat();
    action->retain();
    r->inner_ = action;
    // Zero rounds count as one.
    r->times_ = std::max(times, 1u);
    r->initWithDuration(action->getDuration() * static_cast<float>(r->times_));
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    total_ = 0;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!target_) return;
    Node* const target = target_;
    // Progress counted in rounds: with 3 rounds, t = 0.5 gives 1.5, so one round is complete and
    // the second stands at 0.5.
    const float now = t * static_cast<float>(times_);
    unsigned completed = times_;
    // A negative value, as an easing may produce, is raised to 0 before the conversion to
    // unsigned, which is undefined for values of -1 and below. The upper bound covers rounding.
    if (t < 1) completed = std::min(times_, static_cast<unsigned>(std::floor(std::max(now, 0.0f))));
    while (total_ < completed) {
        inner_->update(1.0f);
        if (target_ != target) return;
        // Cleared before the call, so that Repeat::stop() run from inside it does not stop the
        // inner action twice.
        innerRunning_ = false;
        inner_->stop();
        ++total_;
        if (total_ < times_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
    }
    if (total_ < times_ && innerRunning_) inner_->update(now - static_cast<float>(total_));
}

// --- RepeatForever ----------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    action->retain();
    r->inner_ = action;
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    Node* const target = target_;
    inner_->step(dt);
    if (target_ != target) return;
    // With no length the loop below would not end: each restart would carry over the same time and
    // be done again at once.
    if (inner_->getDuration() <= 0) {
        // Nothing to carry over: start again next frame.
        if (inner_->isDone()) inner_->startWithTarget(target);
        return;
    }
    while (inner_->isDone()) {
        // Taken before the restart, which resets the elapsed time. With an inner length of 0.5 and
        // 1.1 elapsed, 0.6 carries over, which completes another round and leaves 0.1 for the
        // next, so long frames lose no time.
        const float over = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target);
        if (over <= 0) break;
        inner_->step(over);
        if (target_ != target) return;
    }
}

}  // namespace engine
