/*
 * Breaks text into lines and gives each visible character an x and a line number, then shifts
 * every line for its alignment. Both layoutText overloads run the same layoutInto: one takes
 * decoded text and returns a new result, the other decodes UTF-8 and works in storage the caller
 * keeps. Characters gather in a line buffer and reach the result only when their line ends,
 * because a later character can still move the break back.
 */
#include "engine/scene/LabelTextLayout.h"

#include <algorithm>

#include "engine/text/LineBreak.h"

namespace engine {

namespace {

bool isSpace(char32_t c) {
    return isLineBreakSpace(c);
}

void layoutInto(const std::u32string& text, const TextMetrics& metrics, float maxWidth,
                TextHAlign align, TextLayoutResult& r, std::vector<LaidGlyph>& line) {
    r.glyphs.clear();
    r.lineWidths.clear();
    r.width = 0;
    line.clear();  // the line being filled, x from its start
    // Calling an empty std::function throws, so a font without kerning is answered with 0 here.
    // The advance function has no such check and must be set.
    auto kern = [&](char32_t a, char32_t b) {
        return metrics.kerning ? metrics.kerning(a, b) : 0.0f;
    };
    float penX = 0;
    char32_t prev = 0;
    int lineIndex = 0;
    // Ends the current line after its first `count` glyphs, which leave `line`.
    auto flush = [&](std::size_t count) {
        // The width ends at the last visible character's advance; trailing spaces do not count.
        float w = 0;
        for (std::size_t i = 0; i < count; ++i) {
            LaidGlyph lg = line[i];
            // A space leaves no glyph, but its room remains in the x of the glyphs after it.
            if (isSpace(lg.code)) continue;
            w = lg.x + metrics.advance(lg.code);
            lg.line = lineIndex;
            r.glyphs.push_back(lg);
        }
        r.lineWidths.push_back(w);
        ++lineIndex;
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(count));
    };
    for (char32_t c : text) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            flush(line.size());
            penX = 0;
            prev = 0;
            continue;
        }
        float k = prev ? kern(prev, c) : 0.0f;
        float adv = metrics.advance(c);
        float x = penX + k;
        // A space never starts a wrap and may run past the edge. The first character of a line is
        // taken even when it is wider than the box.
        if (maxWidth > 0 && !line.empty() && !isSpace(c) && x + adv > maxWidth) {
            // Find the last place in this line where a break is allowed; failing that, break
            // right here (a word longer than the box).
            std::size_t cut = line.size();
            // With advances of 10 and a width of 45, "ab cd" overflows at d (40 + 10). If the
            // table allows a break only after the space, cut is 3, c moves from x 30 to 0 and d
            // lands at 10.
            for (std::size_t i = line.size(); i > 0; --i) {
                char32_t before = line[i - 1].code;
                char32_t after = i < line.size() ? line[i].code : c;
                if (lineBreakAllowed(before, after)) {
                    cut = i;
                    break;
                }
            }
            flush(cut);
            // Spaces where the line wrapped are dropped; the carried part starts at x = 0.
            std::size_t spaces = 0;
            while (spaces < line.size() && isSpace(line[spaces].code)) ++spaces;
            line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(spaces));
            float shift = line.empty() ? 0 : line.front().x;
            for (auto& lg : line) lg.x -= shift;
            penX = line.empty() ? 0 : line.back().x + metrics.advance(line.back().code);
            k = line.empty() ? 0.0f : kern(line.back().code, c);
            x = penX + k;
        }
        line.push_back({c, x, 0});
        penX = x + adv;
        prev = c;
    }
    // Runs even with nothing left over, so empty text gives one line of width 0 and a final "\n"
    // adds an empty line.
    flush(line.size());
    r.width = maxWidth > 0 ? maxWidth
                           : (r.lineWidths.empty()
                                  ? 0.0f
                                  : *std::max_element(r.lineWidths.begin(), r.lineWidths.end()));
    for (auto& g : r.glyphs) {
        float lw = r.lineWidths[static_cast<std::size_t>(g.line)];
        if (align == TextHAlign::Center)
            g.x += (r.width - lw) * 0.5f;
        else if (align == TextHAlign::Right)
            g.x += r.width - lw;
    }
}

}  // namespace

TextLayoutResult layoutText(const std::u32string& text, const TextMetrics& metrics, float maxWidth,
                            TextHAlign align) {
    TextLayoutResult r;
    std::vector<LaidGlyph> line;
    layoutInto(text, metrics, maxWidth, align, r, line);
    return r;
}

void layoutText(std::string_view text, const TextMetrics& metrics, float maxWidth, TextHAlign align,
                TextLayoutResult& out, TextLayoutBuffers& buffers) {
    // UTF-8 spends at least one byte on a character, so the byte count is room enough for the
    // decoded text.
    const std::size_t room = std::max(kLabelReservedGlyphs, text.size());
    buffers.codes.reserve(room);
    buffers.line.reserve(room);
    out.glyphs.reserve(room);
    out.lineWidths.reserve(4);
    decodeUtf8(text, buffers.codes);
    layoutInto(buffers.codes, metrics, maxWidth, align, out, buffers.line);
}

}  // namespace engine
