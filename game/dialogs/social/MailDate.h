#pragma once

#include <cstdint>
#include <string>

// The mailbox's dates: the server writes them as local "YYYY-MM-DD hh:mm:ss" texts; the game
// keeps seconds since 1970 and shows the local calendar day.
namespace MailDate {

// Seconds since 1970 of a server date text read as local time, one hour later than the text
// says (the server's clock runs an hour behind the mailbox's). A text that is no such date
// gives 0, which sorts last and shows as the first day of 1970.
std::int32_t timeOfText(const std::string& text);
// "year/month/day" of the local calendar day, without zero padding ("2015/3/8").
std::string dayText(std::int32_t datetime);

}  // namespace MailDate
