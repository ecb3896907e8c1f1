#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/LayoutData.h"
#include "engine/text/Utf8.h"

namespace engine {

// Where each character of a text goes: lines from "\n" and from wrapping at a width (where
// the engine's line-break table allows), then horizontal alignment inside the box. Shared by the
// TrueType and bitmap-font labels, which differ only in how wide a character is.
struct LaidGlyph {
    char32_t code = 0;
    float x = 0;   // pen position of the glyph's origin from the box's left edge
    int line = 0;  // line index from the top
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;  // line breaks and the spaces where a line wrapped are absent
    std::vector<float> lineWidths;
    float width = 0;  // the box: the wrap width when one is set, else the widest line
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

struct TextMetrics {
    std::function<float(char32_t)> advance;
    std::function<float(char32_t, char32_t)> kerning;  // may be empty
};

TextLayoutResult layoutText(const std::u32string& text, const TextMetrics& metrics, float maxWidth,
                            TextHAlign align);

// Labels keep room for this many characters from their first layout, so that a counter
// whose digits grow (a score, a clock, a coin count) never reallocates in the middle of a play.
inline constexpr std::size_t kLabelReservedGlyphs = 32;

// Room a label keeps between layouts so that text that changes every frame (a clock, a score
// counting up) is laid out again without allocating once the buffers have grown.
struct TextLayoutBuffers {
    std::u32string codes;         // the decoded text
    std::vector<LaidGlyph> line;  // the line being filled
};

// Lays out UTF-8 `text` into `out`, reusing `out`'s and `buffers`' room.
void layoutText(std::string_view text, const TextMetrics& metrics, float maxWidth, TextHAlign align,
                TextLayoutResult& out, TextLayoutBuffers& buffers);

}  // namespace engine
