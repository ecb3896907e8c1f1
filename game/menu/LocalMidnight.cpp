/*
 * Finds local midnights by editing the broken-down local time and letting mktime turn it back into
 * seconds.
 */
#include "game/menu/LocalMidnight.h"

#include <ctime>

namespace LocalMidnight {

namespace {

// 00:00:00 of the local day `days` after t's.
std::int64_t midnight(std::int64_t t, int days) {
    const std::time_t at = static_cast<std::time_t>(t);
    std::tm local{};
    if (!localtime_r(&at, &local)) return t;
    // mktime normalises an overflowing day: January 32 becomes February 1.
    local.tm_mday += days;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Daylight saving may differ at that midnight, so mktime determines it.
    local.tm_isdst = -1;
    const std::time_t found = std::mktime(&local);
    return found == static_cast<std::time_t>(-1) ? t : static_cast<std::int64_t>(found);
}

}  // namespace

std::int64_t startOf(std::int64_t t) {
    return midnight(t, 0);
}

std::int64_t nextAfter(std::int64_t t) {
    return midnight(t, 1);
}

}  // namespace LocalMidnight
