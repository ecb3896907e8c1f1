/*
 * Settles recovery in two ways: catchUp counts the whole elapsed intervals by division, while
 * Timer settles one per step by growing its offset from a fixed base. Recovery moves the threshold
 * by whole intervals, so seconds already waited carry over.
 */
#include "game/menu/LifePointsRecovery.h"

#include <algorithm>
#include <cstdio>

namespace LifePointsRecovery {

CatchUp catchUp(int count, std::int32_t threshold, std::int32_t now, int interval) {
    if (interval <= 0) return {count, threshold};
    if (threshold > now) return {count, now};
    const std::int64_t elapsed = static_cast<std::int64_t>(now) - threshold;
    const std::int64_t n = elapsed / interval;
    const std::int64_t grown = std::min<std::int64_t>(count + n, kFullCount);
    // The max keeps a count already above full from being cut to 5.
    return {static_cast<int>(std::max<std::int64_t>(grown, count)),
            static_cast<std::int32_t>(threshold + n * interval)};
}

Timer::Step Timer::step(std::int32_t now) {
    Step s;
    const std::int32_t intervalStart = base_ + (offset_ - interval_);
    if (now < intervalStart) {
        // The clock was set back before the running interval: start it again from now rather
        // than show a countdown longer than one interval.
        base_ = now;
        offset_ = interval_;
        s.restarted = true;
        s.threshold = now;
    }
    s.remaining = offset_ - (now - base_);
    // Exactly 0 left does not recover yet. With base 1000, interval 300 and now 1301, remaining is
    // -1: offset becomes 600, remaining 299, threshold 1300.
    if (s.remaining < 0) {
        offset_ += interval_;
        s.remaining = offset_ - (now - base_);
        s.recovered = true;
        s.threshold = base_ + (offset_ - interval_);
    }
    return s;
}

int formatCountdown(int remaining, char* out) {
    const int r = std::max(remaining, 0);
    return std::snprintf(out, 16, "%02d:%02d", r / 60, r % 60);
}

int formatSurplus(int count, char* out) {
    return std::snprintf(out, 16, "+%dコ", count - kFullCount);
}

}  // namespace LifePointsRecovery
