/*
 * Decides from two neighbouring characters whether a line may wrap between them, using fixed
 * character ranges and sets and no stored state.
 */
#include "engine/text/LineBreak.h"

#include <string_view>

namespace engine {

bool isLineBreakSpace(char32_t c) {
    // U+3000 is the full-width ideographic space.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool wrapsAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x30FF) ||  // radicals, CJK punctuation, kana
           (c >= 0x31F0 && c <= 0x31FF) ||  // small katakana for Ainu
           (c >= 0x3400 && c <= 0x4DBF) ||  // ideographs, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFD);  // ideographs, later extensions
}

bool noLineStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"、。，．,.!?！？）)]」』】〉》〕｝}"
        U"ーぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U"・：；:;～〜…‥゛゜ゝゞヽヾ々";
    return kSet.find(c) != std::u32string_view::npos;
}

bool noLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（([「『【〈《〔｛{";
    return kSet.find(c) != std::u32string_view::npos;
}

bool lineBreakAllowed(char32_t before, char32_t after) {
    // The bans come first and override the rules below: even after a space, no break is allowed
    // before a closing bracket.
    if (noLineStart(after) || noLineEnd(before)) return false;
    if (isLineBreakSpace(before)) return true;
    // One side is enough: "a" followed by "日" may break, "a" followed by "b" may not.
    return wrapsAnywhere(before) || wrapsAnywhere(after);
}

}  // namespace engine
