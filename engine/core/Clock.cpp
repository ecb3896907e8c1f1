/*
 * Switches between the system clock and a stored time that grows by positive steps only.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

double Clock::now() const {
    if (pinned_) return pinnedNow_;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::nowSeconds() const {
    // floor rounds towards the past before 1970 too: -0.5 becomes -1, where a bare cast would give
    // 0.
    return static_cast<std::int64_t>(std::floor(now()));
}

void Clock::pin(double epochSeconds) {
    pinned_ = true;
    pinnedNow_ = epochSeconds;
}

void Clock::unpin() {
    pinned_ = false;
}

void Clock::advance(double dt) {
    if (pinned_ && dt > 0) pinnedNow_ += dt;
}

}  // namespace engine
