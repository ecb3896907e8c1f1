#include "game/menu/LocalMidnight.h"

#include <ctime>

namespace LocalMidnight {

std::int64_t nextAfter(std::int64_t t) {
    const std::time_t at = static_cast<std::time_t>(t);
    std::tm local{};
    if (!localtime_r(&at, &local)) return t;
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t next = std::mktime(&local);
    return next == static_cast<std::time_t>(-1) ? t : static_cast<std::int64_t>(next);
}

}  // namespace LocalMidnight
