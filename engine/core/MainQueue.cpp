#include "engine/core/MainQueue.h"

namespace engine {

MainQueue& MainQueue::instance() {
    // Never destroyed: a worker whose transfer ends while the process is exiting still posts
    // its reply here after the statics have been torn down.
    static MainQueue* queue = new MainQueue;
    return *queue;
}

void MainQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(task));
}

void MainQueue::runPending() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.swap(pending_);
    }
    for (auto& task : running_) task();
    running_.clear();
}

bool MainQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
