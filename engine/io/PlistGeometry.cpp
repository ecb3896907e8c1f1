/*
 * Parses brace-delimited point, size and rectangle strings with a small left-to-right cursor. pair
 * reads one braced couple and advances the Scanner it is given, so a rectangle is two pair calls
 * inside outer braces. The first mismatch ends the parse with nullopt, and nothing is rewound.
 */
#include "engine/io/PlistGeometry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// A tiny cursor over the text; each step skips spaces first.
class Scanner {
  public:
    explicit Scanner(std::string_view s) : s_(s) {}

    bool expect(char c) {
        skipSpaces();
        if (pos_ >= s_.size() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // Takes the longest run of number characters, then requires strtof to use all of it. "-1.5e2"
    // gives -150; "1-2" is one run that strtof leaves after the 1, so it is refused, as is "1e39",
    // which overflows to infinity.
    std::optional<float> number() {
        skipSpaces();
        std::size_t start = pos_;
        while (pos_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '-' ||
                s_[pos_] == '+' || s_[pos_] == '.' || s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
        }
        if (pos_ == start) return std::nullopt;
        std::string token(s_.substr(start, pos_ - start));
        char* end = nullptr;
        float v = std::strtof(token.c_str(), &end);
        if (end != token.c_str() + token.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    bool atEnd() {
        skipSpaces();
        return pos_ == s_.size();
    }

  private:
    void skipSpaces() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
            ++pos_;
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

std::optional<Vec2> pair(Scanner& sc) {
    if (!sc.expect('{')) return std::nullopt;
    auto x = sc.number();
    if (!x || !sc.expect(',')) return std::nullopt;
    auto y = sc.number();
    if (!y || !sc.expect('}')) return std::nullopt;
    return Vec2{*x, *y};
}

}  // namespace

std::optional<Vec2> parsePlistPoint(std::string_view text) {
    Scanner sc(text);
    auto p = pair(sc);
    // pair stops after its closing brace, since it is also used inside a rectangle; the check for
    // trailing text therefore belongs here.
    if (!p || !sc.atEnd()) return std::nullopt;
    return p;
}

std::optional<Size> parsePlistSize(std::string_view text) {
    auto p = parsePlistPoint(text);
    if (!p) return std::nullopt;
    return Size{p->x, p->y};
}

std::optional<Rect> parsePlistRect(std::string_view text) {
    Scanner sc(text);
    if (!sc.expect('{')) return std::nullopt;
    auto origin = pair(sc);
    if (!origin || !sc.expect(',')) return std::nullopt;
    auto size = pair(sc);
    if (!size || !sc.expect('}') || !sc.atEnd()) return std::nullopt;
    return Rect{origin->x, origin->y, size->x, size->y};
}

}  // namespace engine
