/*
 * Turns server date texts into seconds and seconds into a day text, both through the C library's
 * local time zone.
 */
#include "game/dialogs/social/MailDate.h"

#include <cstdio>
#include <ctime>

namespace MailDate {

namespace {

constexpr std::int32_t kLater = 3600;

}  // namespace

std::int32_t timeOfText(const std::string& text) {
    std::tm local{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char rest = 0;
    // The seventh conversion succeeds only when something follows the seconds, so a count of 7
    // marks trailing text and is refused like a short text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &rest) != 6)
        return 0;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60 || year < 1970 || year > 2037)
        return 0;
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether summer time applies on that date.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // Checked before the addition so that adding the hour cannot overflow 32 bits.
    if (t < 0 || t > INT32_MAX - kLater) return 0;
    return static_cast<std::int32_t>(t) + kLater;
}

std::string dayText(std::int32_t datetime) {
    const std::time_t t = datetime;
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return buffer;
}

}  // namespace MailDate
