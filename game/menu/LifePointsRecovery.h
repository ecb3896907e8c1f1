#pragma once

#include <cstdint>

// The arithmetic of life-point recovery, standard library only: one point per whole interval
// since the stored threshold, up to the full count; the threshold moves by the intervals used.
namespace LifePointsRecovery {

inline constexpr int kFullCount = 5;

struct CatchUp {
    int count = 0;
    std::int32_t threshold = 0;
};

// At menu entry, for a count below full. n = (now - threshold) / interval, truncated toward
// zero; the threshold advances by n intervals and the count grows by n, capped at full.
// A threshold later than now (the device clock was set back) recovers nothing and never takes
// points away: the running interval starts again at now instead of stretching beyond one.
CatchUp catchUp(int count, std::int32_t threshold, std::int32_t now, int interval);

// The per-frame timer of an open menu. `base` is the threshold when the timer (re)started;
// `offset` the time of the next recovery counted from base.
class Timer {
  public:
    void start(std::int32_t base, int interval) {
        base_ = base;
        interval_ = interval;
        offset_ = interval;
    }

    struct Step {
        bool recovered = false;      // one point is due this frame
        bool restarted = false;      // the clock went back before the running interval
        std::int32_t threshold = 0;  // the threshold to store when recovered or restarted
        int remaining = 0;           // seconds to the next recovery
    };
    // At most one recovery per call; after a long absence the following calls catch up one
    // point each.
    Step step(std::int32_t now);

    std::int32_t base() const { return base_; }
    int offset() const { return offset_; }

  private:
    std::int32_t base_ = 0;
    int interval_ = 0;
    int offset_ = 0;
};

// "MM:SS" of a countdown in seconds (minutes may pass 99 for a very long wait).
// `out` must hold at least 16 bytes; answers the length written.
int formatCountdown(int remaining, char* out);
// "+Nコ" for points above full (count - 5; negative below full).
int formatSurplus(int count, char* out);

}  // namespace LifePointsRecovery
