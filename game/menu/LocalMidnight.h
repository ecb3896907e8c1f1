#pragma once

#include <cstdint>

// Calendar days counted from local midnight: the information page once a day, a present to a
// friend once a day.
namespace LocalMidnight {

// The first local midnight after `t` (seconds since 1970): t's local day + 1, at 00:00:00.
std::int64_t nextAfter(std::int64_t t);
// Whether a new local day has begun since `t`: nextAfter(t) earlier than now.
inline bool dayHasPassed(std::int64_t t, std::int64_t now) {
    return nextAfter(t) < now;
}

}  // namespace LocalMidnight
