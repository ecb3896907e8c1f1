#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/media/WebPageLayout.h"
#include "engine/scene/LabelTextLayout.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

constexpr float kFontSize = 16;
constexpr float kLineWidth = 150;  // nine wide characters fit, ten do not

// The widths the web page uses when no font is loaded, given to the label too, so that the
// two differ only in where they may break.
float guessedAdvance(char32_t c) {
    return c < 0x80 ? kFontSize * 0.55f : kFontSize;
}

std::string withoutSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

std::vector<std::string> labelLines(const std::string& text) {
    TextMetrics metrics{guessedAdvance, {}};
    TextLayoutResult r = layoutText(decodeUtf8(text), metrics, kLineWidth, TextHAlign::Left);
    std::vector<std::string> lines(static_cast<std::size_t>(r.lineCount()));
    for (const LaidGlyph& g : r.glyphs) appendUtf8(lines[static_cast<std::size_t>(g.line)], g.code);
    return lines;
}

std::vector<std::string> pageLines(const std::string& text) {
    WebLayoutOptions options;
    options.width = kLineWidth + 16;  // the body's margin on both sides
    options.baseFontSize = kFontSize;
    WebPage page = layoutWebPage("<p>" + text + "</p>", options);
    std::map<float, std::string> byTop;
    for (const WebDisplayItem& item : page.items)
        if (item.kind == WebDisplayItem::Kind::Text) byTop[item.rect.minY()] += item.text;
    std::vector<std::string> lines;
    for (auto& [top, line] : byTop) lines.push_back(withoutSpaces(line));
    return lines;
}

// One sentence, two users: a label and a web page wrap it at the same places, and those are
// the places Japanese allows (no closing mark or small kana first on a line, no opening
// bracket last).
TEST(LineBreak, LabelsAndPagesWrapTheSameTextTheSameWay) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"お問い合わせの前に、よくある質問をご覧ください。",
         {"お問い合わせの前", "に、よくある質問を", "ご覧ください。"}},
        {"ミツバチの巣箱か「ハチミツ」を集めよう",
         {"ミツバチの巣箱か", "「ハチミツ」を集め", "よう"}},
        {"あいうえおかきくけっこ", {"あいうえおかきく", "けっこ"}},
        {"チョコレートケーキー", {"チョコレートケー", "キー"}},
        {"スコアは1200 points です", {"スコアは1200", "pointsです"}},
        {"abcdefghijklmnopqrstuvwxyz", {"abcdefghijklmnopq", "rstuvwxyz"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> label = labelLines(c.text);
        for (std::string& l : label) l = withoutSpaces(l);
        EXPECT_EQ(label, c.lines) << "label: " << c.text;
        EXPECT_EQ(pageLines(c.text), c.lines) << "page: " << c.text;
    }
}

TEST(LineBreak, TableKeepsMarksWithTheirNeighbours) {
    struct Case {
        char32_t before, after;
        bool allowed;
    };
    const Case cases[] = {
        {U'あ', U'い', true},  {U'あ', U'、', false}, {U'あ', U'っ', false}, {U'あ', U'ー', false},
        {U'「', U'あ', false}, {U'あ', U'「', true},  {U'a', U'b', false},   {U'a', U'あ', true},
        {U'あ', U')', false},  {U' ', U'a', true},    {U'(', U'a', false},   {U'あ', U'々', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineBreakAllowed(c.before, c.after), c.allowed)
            << static_cast<unsigned>(c.before) << " " << static_cast<unsigned>(c.after);
}

TEST(Utf8, ReadsOneCodePointAtATimeAndWritesItBack) {
    const std::string text = "aこ😀\xFF\xE3\x81";
    std::u32string read;
    for (std::size_t i = 0; i < text.size();) read.push_back(nextCodePoint(text, i));
    EXPECT_EQ(read, U"aこ😀\uFFFD\uFFFD\uFFFD");
    std::string back;
    for (char32_t c : U"aこ😀") appendUtf8(back, c);
    back.pop_back();  // the terminator the loop appended as a NUL byte
    EXPECT_EQ(back, "aこ😀");
}

}  // namespace
}  // namespace engine
