#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Runs per-frame updates of nodes and keyed timed callbacks. Entries belong to a target
// (usually a node) and pause with it. Scheduling and unscheduling from inside a callback is
// safe: removed entries are skipped at once and dropped after the pass, new entries start
// on the next frame.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // node->update(dt) every frame; lower priorities run first, equal ones in order added.
    void scheduleUpdate(Node* node, int priority, bool paused);
    void unscheduleUpdate(Node* node);
    bool isUpdateScheduled(const Node* node) const;

    // Calls callback every interval seconds (every frame for 0) after an initial delay, for
    // repeat + 1 runs, or for ever with kRepeatForever. Scheduling an existing key of the
    // same target replaces it.
    void schedule(std::function<void(float)> callback, const void* target, float interval,
                  unsigned repeat, float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);        // updates and callbacks
    void unscheduleCallbacksForTarget(const void* target);  // keyed callbacks only
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

  private:
    struct UpdateEntry {
        Node* node;
        int priority;
        bool paused;
        bool dead;
    };
    struct Timer {
        std::function<void(float)> callback;
        const void* target;
        std::string key;
        float interval;
        float delay;
        float elapsed;
        unsigned repeat;
        unsigned runs;
        bool useDelay;
        bool paused;
        bool dead;
    };

    Timer* findTimer(const std::string& key, const void* target) const;
    void fire(Timer& t, float passed);
    void sweep();

    std::vector<UpdateEntry> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    bool updating_ = false;
    bool needsSweep_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace engine
