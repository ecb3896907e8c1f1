/*
 * Gives the current second either as a pinned value or as the system clock plus an offset, and
 * does calendar arithmetic in the local zone. The state is three atomics, so no lock is taken.
 */
#include "server/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace server {
namespace {

int64_t systemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t Clock::now() const {
    if (pinned_.load()) return pinnedAt_.load();
    return systemNow() + offset_.load();
}

void Clock::pin(int64_t t) {
    // The value goes in before the flag, so a reader that finds the flag set does not pick up an
    // older pinned time.
    pinnedAt_.store(t);
    pinned_.store(true);
}

void Clock::unpin() {
    pinned_.store(false);
}

void Clock::startAt(int64_t t) {
    offset_.store(t - systemNow());
    pinned_.store(false);
}

int64_t Clock::weekStart(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // tm_wday counts from Sunday as 0: Monday gives (1 + 6) % 7 = 0, Sunday gives 6.
    const int sinceMonday = (tm.tm_wday + 6) % 7;
    // The result may be zero or negative; mktime carries it into the previous month.
    tm.tm_mday -= sinceMonday;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;  // let the zone decide: a week may start in another DST period
    return static_cast<int64_t>(mktime(&tm));
}

std::string Clock::formatLocal(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace server
