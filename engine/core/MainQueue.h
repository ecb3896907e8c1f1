#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// The one thread-safe hand-over point between worker threads (HTTP transfers, texture
// decoding) and the main thread: workers post, the director runs everything posted once per
// frame, before the scheduler, in posting order.
class MainQueue {
  public:
    static MainQueue& instance();

    void post(std::function<void()> task);
    // Runs the tasks posted before this call; tasks they post run on the next call.
    void runPending();
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
