#pragma once

#include <cstdint>

namespace engine {

// The calendar "now" every time-dependent rule reads (life-point recovery, weekly rankings,
// stored dates). Production follows the system clock; a pinned clock starts at a chosen epoch
// and then moves only by the frame time the director hands it, so a run is repeatable.
class Clock {
  public:
    static Clock& instance();

    // Seconds since 1970-01-01 UTC.
    double now() const;
    std::int64_t nowSeconds() const;

    void pin(double epochSeconds);
    void unpin();
    bool isPinned() const { return pinned_; }
    // Called by the director once per frame; only a pinned clock moves.
    void advance(double dt);

  private:
    bool pinned_ = false;
    double pinnedNow_ = 0;
};

}  // namespace engine
