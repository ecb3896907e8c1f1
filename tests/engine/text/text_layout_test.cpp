/*
 * Checks UTF-8 decoding and the line layout of labels without loading a font. fixedMetrics
 * supplies made-up advances and kerning to layoutText, so expected positions can be worked out by
 * hand. lineText then gathers the glyphs of one line back into a string for comparison.
 */
#include <gtest/gtest.h>

#include "engine/scene/LabelTextLayout.h"

namespace engine {
namespace {

// Every character 10 wide; "AV" kerns by -2.
TextMetrics fixedMetrics() {
    // The pair is ordered, so "VA" gets no kerning.
    return {[](char32_t) { return 10.0f; },
            [](char32_t a, char32_t b) { return a == U'A' && b == U'V' ? -2.0f : 0.0f; }};
}

std::u32string lineText(const TextLayoutResult& r, int line) {
    std::u32string s;
    for (const auto& g : r.glyphs)
        if (g.line == line) s.push_back(g.code);
    return s;
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    EXPECT_EQ(decodeUtf8("aこ😀"), U"aこ😀");
    // The literal is split because a hex escape takes every hex digit after it, and the "a" would
    // otherwise become part of \x81.
    EXPECT_EQ(decodeUtf8("\xE3\x81"
                         "a"),
              U"\uFFFD\uFFFDa");                                   // cut short
    // Each rejected byte gives its own U+FFFD, and decoding picks up again at the "x".
    EXPECT_EQ(decodeUtf8("\xC0\xAFx"), U"\uFFFD\uFFFDx");          // overlong form
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
    EXPECT_EQ(decodeUtf8("\xFF"), U"\uFFFD");
}

TEST(TextLayout, AppliesKerningAndNewlines) {
    // A width of 0 sets no wrapping limit, so only the newline breaks the text. The first line
    // measures 10 - 2 + 10 = 18, which puts "V" at x = 8.
    auto r = layoutText(U"AV\nA", fixedMetrics(), 0, TextHAlign::Left);
    ASSERT_EQ(r.lineCount(), 2);
    EXPECT_FLOAT_EQ(r.lineWidths[0], 18);
    EXPECT_FLOAT_EQ(r.glyphs[1].x, 8);
    EXPECT_FLOAT_EQ(r.width, 18);
}

TEST(TextLayout, WrapsJapaneseBetweenCharactersAndLatinAtSpaces) {
    struct Case {
        std::u32string text;
        float width;
        std::vector<std::u32string> lines;
    };
    // Spaces still take up width though they leave no glyph: "honey jar" needs 90 of the 80
    // available and breaks, while "jar now" needs 70 and stays together.
    const Case cases[] = {
        {U"はちみつのびん", 30, {U"はちみ", U"つのび", U"ん"}},
        // A closing mark never starts a line: it pulls the character before it along.
        {U"はちみ。です", 30, {U"はち", U"み。で", U"す"}},
        {U"honey jar now", 80, {U"honey", U"jarnow"}},  // spaces carry no glyph
        {U"abcdefgh", 30, {U"abc", U"def", U"gh"}},     // one word longer than the box
        {U"こんにちは、はちみつ！", 50, {U"こんにち", U"は、はちみ", U"つ！"}},
    };
    for (const auto& c : cases) {
        auto r = layoutText(c.text, fixedMetrics(), c.width, TextHAlign::Left);
        ASSERT_EQ(r.lineCount(), static_cast<int>(c.lines.size())) << static_cast<int>(c.width);
        for (int i = 0; i < r.lineCount(); ++i) {
            EXPECT_EQ(lineText(r, i), c.lines[static_cast<std::size_t>(i)]);
            EXPECT_LE(r.lineWidths[static_cast<std::size_t>(i)], c.width + 10);
        }
        // Each line starts at the left edge.
        for (int i = 0; i < r.lineCount(); ++i) {
            for (const auto& g : r.glyphs) {
                if (g.line == i) {
                    // Only the first glyph found for a line is compared with the left edge; the
                    // later ones lie further right.
                    EXPECT_FLOAT_EQ(g.x, 0);
                    break;
                }
            }
        }
    }
}

TEST(TextLayout, AlignsLinesInsideTheBox) {
    // With no box width the widest line sets the box: "abcd" is 40 wide, so "ab" starts at (40 -
    // 20) / 2 = 10.
    auto centred = layoutText(U"ab\nabcd", fixedMetrics(), 0, TextHAlign::Center);
    EXPECT_FLOAT_EQ(centred.width, 40);
    EXPECT_FLOAT_EQ(centred.glyphs[0].x, 10);
    auto right = layoutText(U"ab", fixedMetrics(), 100, TextHAlign::Right);
    EXPECT_FLOAT_EQ(right.glyphs[0].x, 80);
    EXPECT_FLOAT_EQ(right.glyphs[1].x, 90);
}

}  // namespace
}  // namespace engine
