/*
 * Turns the text of a form post into decoded name and value strings and answers lookups over them.
 * Parsing splits on the separators, percent-decodes each half, checks it as UTF-8 and stores the
 * pair in body order; the first bad pair refuses the whole body. Lookups scan that stored list
 * from the front, and the number converters are static helpers for values already fetched.
 */
#include "server/FormBody.h"

#include <limits>
#include <unordered_set>

namespace server {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An escape yields one raw byte, so a multi-byte character is built over several steps and can be
// checked as UTF-8 only once the whole string is decoded.
std::optional<std::string> decode(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must lie inside the text: "%4" has size 2 and i + 2 is 2, so it is
            // refused, while "%41" has size 3 and gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= in.size()) return std::nullopt;
            const int hi = hexValue(in[i + 1]);
            const int lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E3 81 82 goes 3, then 3 * 64 + 1 = 193, then
            // 193 * 64 + 2 = 12354, which is U+3042.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

}  // namespace

std::optional<FormBody> FormBody::parse(std::string_view text, std::string* whyNot) {
    auto refuse = [whyNot](const char* why) -> std::optional<FormBody> {
        if (whyNot) *whyNot = why;
        return std::nullopt;
    };
    FormBody body;
    std::unordered_set<std::string> seen;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) amp = text.size();
        const std::string_view pair = text.substr(pos, amp - pos);
        pos = amp + 1;
        if (pair.empty()) {
            if (amp == text.size()) break;
            continue;  // "a=1&&b=2" and a trailing "&" carry no pair
        }
        // The first "=" separates, so "a=b=c" gives the value "b=c". Splitting before decoding
        // keeps an escaped "%26" or "%3D" as data.
        const size_t eq = pair.find('=');
        auto name = decode(pair.substr(0, eq));
        auto value =
            decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!name || !value || name->empty() || !validUtf8(*name) || !validUtf8(*value))
            return refuse("malformed_body");
        const bool listName = name->size() > 2 && name->compare(name->size() - 2, 2, "[]") == 0;
        // The decoded name is compared, so "a" and "%61" are the same field. The set takes its
        // copy here, before the name is moved into the list.
        if (!listName && !seen.insert(*name).second) return refuse("duplicate_field");
        body.pairs_.emplace_back(std::move(*name), std::move(*value));
        if (amp == text.size()) break;
    }
    return body;
}

std::optional<std::string> FormBody::get(std::string_view name) const {
    for (const auto& [k, v] : pairs_)
        if (k == name) return v;
    return std::nullopt;
}

std::vector<std::string> FormBody::all(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : pairs_)
        if (k == name) out.push_back(v);
    return out;
}

std::optional<int32_t> FormBody::toInt32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Ten digits fit easily in 64 bits, so the range test below sees the true value: "-2147483648"
    // passes and "2147483648" does not.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<int64_t> FormBody::toId(std::string_view text) {
    // Eighteen digits reach at most 999999999999999999, below the int64_t maximum, so the loop
    // cannot overflow and needs no range test.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace server
