/*
 * Keeps two lists, node updates sorted by priority and keyed timers in the order they were added,
 * and each pass runs the first and then the second. Removal only marks an entry dead; sweep()
 * erases the marked ones, at once when no pass is running and otherwise after it, so the indices
 * of a running pass stay valid. updating_ tells the two cases apart, and needsSweep_ records that
 * work is left. Update entries hold bare node pointers, so a node has to be unscheduled before it
 * is destroyed.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

Scheduler::Scheduler() {
    updates_.reserve(64);
    timers_.reserve(64);
}

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    for (auto& e : updates_) {
        // A live entry only takes over the paused flag and keeps its old priority. Dead ones are
        // passed over, so a node removed and added again within one pass gets a new entry.
        if (e.node == node && !e.dead) {
            e.paused = paused;
            return;
        }
    }
    // Keep the list sorted by priority; a new entry goes behind its equals.
    auto it = std::find_if(updates_.begin(), updates_.end(),
                           [&](const UpdateEntry& e) { return e.priority > priority; });
    if (updating_) {
        // Inserting would shift the entries the running pass has still to visit.
        updates_.push_back({node, priority, paused, false});
        // Makes the sweep after the pass move the appended entry to its place by priority.
        needsSweep_ = true;
        return;
    }
    updates_.insert(it, {node, priority, paused, false});
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (auto& e : updates_) {
        if (e.node == node) e.dead = true;
    }
    needsSweep_ = true;
    if (!updating_) sweep();
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const UpdateEntry& e) { return e.node == node && !e.dead; });
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) return t.get();
    }
    return nullptr;
}

void Scheduler::schedule(std::function<void(float)> callback, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key) {
    if (Timer* old = findTimer(key, target)) {
        // Only marked, not erased: the old callback may be the one running right now, and erasing
        // it would destroy it in mid-call.
        old->dead = true;
        needsSweep_ = true;
    }
    auto t = std::make_unique<Timer>();
    t->callback = std::move(callback);
    t->target = target;
    t->key = key;
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->elapsed = 0;
    t->repeat = repeat;
    t->runs = 0;
    // Without a delay the first run comes after one whole interval; with one it comes when the
    // delay is over.
    t->useDelay = delay > 0;
    t->paused = paused;
    t->dead = false;
    timers_.push_back(std::move(t));
    if (!updating_ && needsSweep_) sweep();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = findTimer(key, target)) {
        t->dead = true;
        needsSweep_ = true;
        if (!updating_) sweep();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->dead = true;
    }
    for (auto& e : updates_) {
        if (e.node == target) e.dead = true;
    }
    needsSweep_ = true;
    if (!updating_) sweep();
}

void Scheduler::unscheduleCallbacksForTarget(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->dead = true;
    }
    needsSweep_ = true;
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->dead = true;
    for (auto& e : updates_) e.dead = true;
    needsSweep_ = true;
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    // Elapsed time is kept, so a resumed timer goes on from where it stopped. Entries scheduled
    // later follow their own paused argument.
    for (auto& t : timers_) {
        if (t->target == target) t->paused = true;
    }
    for (auto& e : updates_) {
        if (e.node == target) e.paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->paused = false;
    }
    for (auto& e : updates_) {
        if (e.node == target) e.paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    for (const auto& t : timers_) {
        // The first live timer answers for the whole target; updates are asked only when it has
        // none.
        if (t->target == target && !t->dead) return t->paused;
    }
    for (const auto& e : updates_) {
        if (e.node == target && !e.dead) return e.paused;
    }
    return false;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;

    // Indices, not iterators: callbacks may append entries (they wait for the next frame).
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].dead || updates_[i].paused) continue;
        // The update may release the last reference to its own node.
        RefPtr<Node> keep(updates_[i].node);
        keep->update(dt);
    }

    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        // Timers are held by pointer, so t stays valid when a callback schedules another and the
        // vector grows.
        Timer* t = timers_[i].get();
        if (t->dead || t->paused) continue;
        t->elapsed += dt;
        if (t->useDelay) {
            if (t->elapsed < t->delay) continue;
            // With delay 0.5, interval 0.2 and 0.95 elapsed, the callback gets 0.95 and 0.45
            // stays; the loop below then fires twice more and leaves 0.05.
            const float passed = t->elapsed;
            t->elapsed -= t->delay;
            t->useDelay = false;
            fire(*t, passed);
            // The loop below subtracts the interval on each run, so with 0 it might never end.
            if (t->interval <= 0) {
                t->elapsed = 0;
                continue;
            }
        } else if (t->interval <= 0) {
            const float passed = t->elapsed;
            t->elapsed = 0;
            fire(*t, passed);
            continue;
        }
        // A long frame fires every interval it covered, so timing never drifts.
        while (!t->dead && !t->paused && t->elapsed >= t->interval) {
            t->elapsed -= t->interval;
            fire(*t, t->interval);
        }
        if (t->dead) needsSweep_ = true;
    }

    updating_ = false;
    if (needsSweep_) sweep();
}

void Scheduler::fire(Timer& t, float passed) {
    ++t.runs;
    // The last run is marked dead before its callback, which can therefore schedule the same key
    // again without being replaced itself. With repeat 2, the third run is the last.
    if (t.repeat != kRepeatForever && t.runs > t.repeat) {
        t.dead = true;
        needsSweep_ = true;
    }
    t.callback(passed);
}

void Scheduler::sweep() {
    needsSweep_ = false;
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.dead; });
    // Entries appended during a pass may break the priority order; an insertion sort keeps
    // equals in order and allocates nothing.
    for (std::size_t i = 1; i < updates_.size(); ++i) {
        // Only strictly higher priorities move right: for 0, 5, 0 the last entry passes the 5 and
        // stops behind the first 0.
        UpdateEntry e = updates_[i];
        std::size_t j = i;
        while (j > 0 && updates_[j - 1].priority > e.priority) {
            updates_[j] = updates_[j - 1];
            --j;
        }
        updates_[j] = e;
    }
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->dead; });
}

}  // namespace engine
