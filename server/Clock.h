#pragma once
// The server's "now". Production follows the system clock; tests pin it, and --now starts it
// at a chosen moment from which it runs on in real time.
#include <atomic>
#include <cstdint>
#include <string>

namespace server {

class Clock {
  public:
    int64_t now() const;
    // Pins "now" to `t` until unpinned; every call returns `t`.
    void pin(int64_t t);
    void unpin();
    // "now" = `t` at this moment, advancing with the system clock.
    void startAt(int64_t t);

    // Local midnight that starts the ISO week (Monday 00:00) holding `t`, in the process's
    // local time zone (TZ).
    static int64_t weekStart(int64_t t);
    // "YYYY-MM-DD HH:MM:SS" in local time: the date form mail replies carry.
    static std::string formatLocal(int64_t t);

  private:
    std::atomic<bool> pinned_{false};
    std::atomic<int64_t> pinnedAt_{0};
    std::atomic<int64_t> offset_{0};
};

}  // namespace server
