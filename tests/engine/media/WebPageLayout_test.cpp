/*
 * Lays out small HTML texts and inspects the flat list of text, box and image items that results,
 * along with the links, title, background and height. No picture files are read: sizes come from a
 * callback in the options. The tests cover ordinary pages, line wrapping, and malformed or huge
 * input, which must still give a bounded page. Colour parsing is tested on its own.
 */
#include "engine/media/WebPageLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = engine::WebDisplayItem::Kind;

// Only bear.png has a known size, 100 by 50; for other sources the callback returns nothing, as
// for a picture that cannot be found.
engine::WebLayoutOptions options(float width = 320) {
    engine::WebLayoutOptions o;
    o.width = width;
    o.imageSize = [](const std::string& src) -> std::optional<engine::Size> {
        if (src == "bear.png") return engine::Size(100, 50);
        return std::nullopt;
    };
    return o;
}

// Returns the first text item that contains the needle, or null. Text split over several items is
// not joined, so a needle must fit inside one. The pointer leads into page.items and is valid only
// while that page is unchanged.
const engine::WebDisplayItem* findText(const engine::WebPage& page, const std::string& needle) {
    for (const auto& it : page.items)
        if (it.kind == Kind::Text && it.text.find(needle) != std::string::npos) return &it;
    return nullptr;
}

TEST(WebPageLayout, LaysOutTheElementsTheGamePagesUse) {
    const char* html = R"(<html><head><title>利用規約</title><style>p{color:red}</style></head>
      <body style="background-color:#FFF4D6">
      <h1 style="text-align:center">ご利用にあたって</h1>
      <p>本文です。<b>太字</b> and <font color="#00ff00">green</font></p>
      <ul><li>ひとつめ</li><li>ふたつめ</li></ul>
      <ol start="3"><li>三</li></ol>
      <img src="bear.png" width="200">
      <p align="right"><a href="next.html">次へ</a></p>
      <button data-href="quorvelwebevent://close" style="background:#F5A623">閉じる</button>
      <script>document.write("<p>never</p>")</script>
      </body></html>)";
    engine::WebPage page = engine::layoutWebPage(html, options());
    EXPECT_EQ(page.title, "利用規約");
    EXPECT_EQ(page.background, (engine::Color4B{0xFF, 0xF4, 0xD6, 255}));
    EXPECT_FALSE(page.truncated);
    // The body of a script element is dropped, including markup inside its strings.
    EXPECT_EQ(findText(page, "never"), nullptr);

    const auto* h1 = findText(page, "ご利用にあたって");
    const auto* body = findText(page, "本文です。");
    ASSERT_TRUE(h1 && body);
    EXPECT_FLOAT_EQ(h1->fontSize, 32);
    EXPECT_TRUE(h1->bold);
    // Centring is measured on the middle of the text: half of the 320 width is 160.
    EXPECT_NEAR(h1->rect.minX() + h1->rect.size.width / 2, 160, 0.5);  // centred on the page
    EXPECT_LT(h1->rect.maxY(), body->rect.minY());
    EXPECT_EQ(body->color, (engine::Color4B{34, 34, 34, 255}));  // style sheets are not applied
    const auto* bold = findText(page, "太字");
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->bold);
    const auto* green = findText(page, "green");
    ASSERT_TRUE(green);
    EXPECT_EQ(green->color, (engine::Color4B{0, 255, 0, 255}));

    int bullets = 0;
    for (const auto& it : page.items)
        if (it.kind == Kind::Box && it.cornerRadius > 0 && it.rect.size.width < 10) ++bullets;
    EXPECT_EQ(bullets, 2);
    // An ordered list writes its number as text, beginning at the start attribute.
    EXPECT_NE(findText(page, "3."), nullptr);

    const engine::WebDisplayItem* img = nullptr;
    for (const auto& it : page.items)
        if (it.kind == Kind::Image) img = &it;
    ASSERT_TRUE(img);
    EXPECT_EQ(img->text, "bear.png");
    // The picture is 100 by 50, so a width of 200 gives a height of 200 * 50 / 100 = 100.
    EXPECT_EQ(img->rect.size,
              engine::Size(200, 100));  // width given, height from the picture's ratio

    // Links are listed in document order, and a button's data-href counts as one just like an
    // anchor's href.
    ASSERT_EQ(page.links.size(), 2u);
    EXPECT_EQ(page.links[0].href, "next.html");
    EXPECT_EQ(page.links[1].href, "quorvelwebevent://close");
    const auto* next = findText(page, "次へ");
    ASSERT_TRUE(next);
    // The page is 320 wide and 320 - 8 = 312.
    EXPECT_NEAR(next->rect.maxX(), 312, 0.5);  // right-aligned inside the 8 px body margin
    EXPECT_TRUE(next->underline);
    engine::Vec2 inNext = next->rect.origin + engine::Vec2(1, 1);
    // linkAt returns an index into page.links, or -1 where there is no link, as in the page's
    // corner below.
    EXPECT_EQ(page.linkAt(inNext), 0);
    const auto& button = page.links[1].areas;
    ASSERT_FALSE(button.empty());
    EXPECT_EQ(page.linkAt(button[0].origin + engine::Vec2(2, 2)), 1);
    EXPECT_EQ(page.linkAt({1, 1}), -1);
    EXPECT_GE(page.height, button[0].maxY());
}

TEST(WebPageLayout, WrapsJapaneseAndLongWordsInsideTheWidth) {
    // Two hundred letters without a space cannot fit on one line, so the word itself has to be
    // broken.
    std::string text(200, 'x');
    std::string html =
        "<p>" + std::string(40, ' ') +
        "これは長い日本語の文章です。行の終わりで折り返されます。句読点は行頭に来ません。</p><p>" +
        text + "</p>";
    engine::WebPage page = engine::layoutWebPage(html, options(200));
    int lines = 0;
    for (const auto& it : page.items) {
        ASSERT_EQ(it.kind, Kind::Text);
        // The right edge is 200 - 8 = 192, with a little slack for float rounding.
        EXPECT_LE(it.rect.maxX(), 192.01f) << it.text;
        EXPECT_GE(it.rect.minX(), 8.0f);
        // Japanese typesetting does not let a full stop begin a line. rfind at position 0 finds it
        // only at the very start of the text.
        EXPECT_NE(it.text.rfind("。", 0), 0u) << "line starts with a full stop: " << it.text;
        ++lines;
    }
    EXPECT_GT(lines, 4);
}

TEST(WebPageLayout, MalformedAndHostileInputStaysBounded) {
    // The byte string is given its length of 16 because it contains a zero byte, at which a plain
    // C string would end. Its other bytes are broken UTF-8. The attribute values are negative,
    // enormous or not numbers at all.
    const std::string cases[] = {
        "",
        "<",
        "<<<>>></></p></div>",
        "<table><tr><td>a<td>b</table></b></i><a href=",
        "<p style='color:rgb(;font-size:1e39px;padding:-5px;margin:nan'>x</p>",
        "<img src=x width=1e30 height=-4><img width=0 height=0>",
        "<font size=+99>big</font><font size=-99>small</font><ol start=99999999999><li>x</ol>",
        std::string("\xff\xfe\xc3\x28\xe2\x82\x00 text \xf0\x90\x28", 16),
        std::string(200000, '<'),
    };
    for (const auto& html : cases) {
        engine::WebPage page = engine::layoutWebPage(html, options());
        // The height must be a usable number even for empty input; a NaN would fail this
        // comparison too.
        EXPECT_GE(page.height, 1);
    }

    std::string deep;
    // The elements are never closed, so nesting grows with each one. The layout must stop at some
    // depth and say so through truncated.
    for (int i = 0; i < 100000; ++i) deep += "<div>";
    deep += "deep";
    engine::WebPage page = engine::layoutWebPage(deep, options());
    EXPECT_TRUE(page.truncated);

    std::string many;
    // Shallow but long: here the number of items has to be limited, not the nesting.
    for (int i = 0; i < 30000; ++i) many += "<br><b>w</b>";
    page = engine::layoutWebPage(many, options());
    EXPECT_TRUE(page.truncated);
    EXPECT_LE(page.items.size(), engine::kMaxWebPageItems);
}

TEST(WebPageLayout, ReadsColours) {
    struct Case {
        const char* text;
        std::optional<engine::Color4B> expected;
    };
    // Short hex doubles each digit, so f80 is ff, 88, 00. Names ignore case and outer spaces are
    // skipped. Alpha 0.5 gives 127.5, rounded to 128, and 50% does the same. Components out of
    // range are clamped, 300 to 255 and -5 to 0, but a wrong number of digits or components gives
    // no colour.
    const Case cases[] = {
        {"#f80", engine::Color4B{255, 136, 0, 255}},
        {"#FFC83D", engine::Color4B{255, 200, 61, 255}},
        {" rgb(1, 2, 3) ", engine::Color4B{1, 2, 3, 255}},
        {"rgba(10,20,30,0.5)", engine::Color4B{10, 20, 30, 128}},
        {"White", engine::Color4B{255, 255, 255, 255}},
        {"#12345", std::nullopt},
        {"rgb(1,2)", std::nullopt},
        {"bogus", std::nullopt},
        {"rgb(300,-5,50%)", engine::Color4B{255, 0, 128, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::parseWebColor(c.text), c.expected) << c.text;
}

}  // namespace
