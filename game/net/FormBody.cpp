/*
 * Builds the body by appending name=value pairs to one string; both add overloads pass the value
 * through encode.
 */
#include "game/net/FormBody.h"

#include <string>

namespace {

bool passesUnchanged(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string FormBody::encode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Where char is signed, a byte above 0x7F would be negative and c >> 4 would index outside
        // kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (passesUnchanged(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            // High half first: '&' is 0x26 and goes out as %26.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

FormBody& FormBody::add(std::string_view name, std::string_view value) {
    if (!text_.empty()) text_ += '&';
    // Field names are the game's own constants ("id[]" among them) and go out as written.
    text_.append(name);
    text_ += '=';
    text_ += encode(value);
    return *this;
}

FormBody& FormBody::add(std::string_view name, int value) {
    return add(name, std::to_string(value));
}
