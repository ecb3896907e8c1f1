/*
 * Reads the text form of a bitmap font in one pass over its lines and then checks the result as a
 * whole. Each line is cut into key and value views by splitPairs, and its first word decides which
 * part of the font they fill. Numbers go through toInt and are range-checked before they are
 * stored, so a bad value ends the parse with its line number in the error text. Checks that need
 * the complete font, such as whether a character's page exists, wait until the last line has been
 * read.
 */
#include "engine/scene/BMFontData.h"

#include <charconv>

namespace engine {

namespace {

// Both views point into the parsed text and own nothing, so values that are kept must be copied
// into strings.
struct Pair {
    std::string_view key;
    std::string_view value;
};

// Splits `key=value key="quoted value"` into pairs; the first word (the line kind) is skipped.
std::vector<Pair> splitPairs(std::string_view line) {
    std::vector<Pair> out;
    // A line of a single word has no blank, so i is npos and the result is empty.
    std::size_t i = line.find_first_of(" \t");
    while (i != std::string_view::npos && i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t eq = line.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string_view key = line.substr(i, eq - i);
        std::size_t v = eq + 1;
        std::string_view value;
        if (v < line.size() && line[v] == '"') {
            std::size_t close = line.find('"', v + 1);
            // An unclosed quote takes the rest of the line. The index then ends up one past the
            // end, which the loop condition catches.
            if (close == std::string_view::npos) close = line.size();
            value = line.substr(v + 1, close - v - 1);
            i = close + 1;
        } else {
            std::size_t end = line.find_first_of(" \t", v);
            if (end == std::string_view::npos) end = line.size();
            value = line.substr(v, end - v);
            i = end;
        }
        out.push_back({key, value});
    }
    return out;
}

// from_chars does not accept a leading plus, so it is removed first. The whole value must be used
// up: "+12" gives 12, while "12px", an empty value and a number too big for int fail.
bool toInt(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return false;
}

}  // namespace

std::optional<BMFontData> BMFontData::parse(std::string_view text, std::string* error) {
    BMFontData font;
    bool haveCommon = false;
    int lineNo = 0;
    constexpr int kMaxPixels = 16384;
    constexpr int kMaxPages = 64;
    // Returns nullopt so that a caller can report and leave in one statement. It captures lineNo
    // by reference and so names the line being read, counting from 1.
    auto bad = [&](const std::string& what) {
        fail(error, "line " + std::to_string(lineNo) + ": " + what);
        return std::nullopt;
    };
    std::size_t pos = 0;
    // The comparison includes the end so that a last line without a newline is still read. For
    // "a\nb" pos goes 0, 2, 4 and the loop stops; empty text counts as one empty line.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // With CRLF line ends the return would otherwise stick to the last value and make toInt
        // reject it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t sp = line.find_first_of(" \t");
        std::string_view kind = line.substr(0, sp);
        auto pairs = splitPairs(line);
        auto intOf = [&](std::string_view key, int& out) {
            // The first pair with the key decides; a repeated key later in the line is not looked
            // at.
            for (const auto& p : pairs)
                if (p.key == key) return toInt(p.value, out);
            return true;  // absent keys keep their defaults
        };
        // The kind must match exactly, so a "chars count=95" line is not taken for a "char" line.
        if (kind == "info") {
            for (const auto& p : pairs)
                if (p.key == "face") font.face = std::string(p.value);
            if (!intOf("size", font.size)) return bad("bad size");
        } else if (kind == "common") {
            if (!intOf("lineHeight", font.lineHeight) || !intOf("base", font.base) ||
                !intOf("scaleW", font.scaleW) || !intOf("scaleH", font.scaleH))
                return bad("bad number in common");
            // lineHeight starts at 0, so leaving it out fails here, while scaleW and scaleH may be
            // absent and stay 0.
            if (font.lineHeight <= 0 || font.lineHeight > kMaxPixels || font.scaleW < 0 ||
                font.scaleW > kMaxPixels || font.scaleH < 0 || font.scaleH > kMaxPixels)
                return bad("common sizes out of range");
            haveCommon = true;
        } else if (kind == "page") {
            int id = -1;
            std::string file;
            for (const auto& p : pairs) {
                if (p.key == "id" && !toInt(p.value, id)) return bad("bad page id");
                if (p.key == "file") file = std::string(p.value);
            }
            if (id < 0 || id >= kMaxPages) return bad("page id out of range");
            if (file.empty()) return bad("page without file");
            // Pages may come in any order. If id 2 comes first, the list grows to three entries,
            // with 0 and 1 empty until their own lines fill them.
            if (static_cast<int>(font.pages.size()) <= id)
                font.pages.resize(static_cast<std::size_t>(id) + 1);
            font.pages[static_cast<std::size_t>(id)] = file;
        } else if (kind == "char") {
            int id = -1;
            BMFontChar c;
            if (!intOf("id", id) || !intOf("x", c.x) || !intOf("y", c.y) ||
                !intOf("width", c.width) || !intOf("height", c.height) ||
                !intOf("xoffset", c.xoffset) || !intOf("yoffset", c.yoffset) ||
                !intOf("xadvance", c.xadvance) || !intOf("page", c.page))
                return bad("bad number in char");
            // An absent id is still -1 and is refused here. The upper bound is the last Unicode
            // code point.
            if (id < 0 || id > 0x10FFFF) return bad("char id out of range");
            // These bounds also keep later sums small: x plus width is at most 32768. A negative
            // page must not get through, since it is cast to an unsigned index below.
            if (c.x < 0 || c.y < 0 || c.width < 0 || c.height < 0 || c.x > kMaxPixels ||
                c.y > kMaxPixels || c.width > kMaxPixels || c.height > kMaxPixels || c.page < 0 ||
                c.page >= kMaxPages || c.xoffset < -kMaxPixels || c.xoffset > kMaxPixels ||
                c.yoffset < -kMaxPixels || c.yoffset > kMaxPixels || c.xadvance < -kMaxPixels ||
                c.xadvance > kMaxPixels)
                return bad("char values out of range");
            font.chars[static_cast<char32_t>(id)] = c;
        } else if (kind == "kerning") {
            int first = -1, second = -1, amount = 0;
            if (!intOf("first", first) || !intOf("second", second) || !intOf("amount", amount))
                return bad("bad number in kerning");
            if (first < 0 || first > 0x10FFFF || second < 0 || second > 0x10FFFF ||
                amount < -kMaxPixels || amount > kMaxPixels)
                return bad("kerning out of range");
            // Must match the key built in BMFontData::kerning. The first id is widened before the
            // shift because 32 bits would not hold it: 65 and 86 give 65 * 2^32 + 86. A repeated
            // pair keeps its last amount.
            font.kernings[(static_cast<std::uint64_t>(first) << 32) |
                          static_cast<std::uint32_t>(second)] = amount;
        }
    }
    if (!haveCommon) {
        fail(error, "no common line");
        return std::nullopt;
    }
    if (font.pages.empty()) {
        fail(error, "no page line");
        return std::nullopt;
    }
    // Done after the loop because a page line may follow the characters that use it. An empty name
    // marks a gap left by the resize, so it counts as missing too.
    for (const auto& [id, c] : font.chars) {
        if (static_cast<std::size_t>(c.page) >= font.pages.size() ||
            font.pages[static_cast<std::size_t>(c.page)].empty()) {
            fail(error, "char " + std::to_string(id) + " names a missing page");
            return std::nullopt;
        }
    }
    return font;
}

}  // namespace engine
