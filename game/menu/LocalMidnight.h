#pragma once

#include <cstdint>

// Calendar days counted from local midnight: the information page once a day, a present to a
// friend once a day, a request for life once a day.
namespace LocalMidnight {

// The local midnight that began t's day (seconds since 1970): t's local day at 00:00:00.
std::int64_t startOf(std::int64_t t);
// The first local midnight after `t` (seconds since 1970): t's local day + 1, at 00:00:00.
std::int64_t nextAfter(std::int64_t t);
// Whether a new local day has begun since `t`: nextAfter(t) earlier than now.
inline bool dayHasPassed(std::int64_t t, std::int64_t now) {
    // No local day lasts a week, so far older times (a present never given is 0) need no
    // calendar work.
    constexpr std::int64_t kWeek = 7 * 24 * 60 * 60;
    if (t < now - kWeek) return true;
    return nextAfter(t) < now;
}

}  // namespace LocalMidnight
