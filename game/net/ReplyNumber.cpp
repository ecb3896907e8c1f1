/*
 * Strips commas, then lets stream extraction judge the rest; a failed extraction, overflow
 * included, becomes 0.
 */
#include "game/net/ReplyNumber.h"

#include <sstream>
#include <string>

int readReplyNumber(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c != ',') digits += c;
    }
    std::istringstream in(digits);
    int value = 0;
    if (!(in >> value)) return 0;
    return value;
}
