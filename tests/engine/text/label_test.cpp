#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/BMFontLabel.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/LabelGlyphCache.h"
#include "engine/scene/RecordingRenderer.h"
#include "engine/ui/Layout.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using GlyphCache = test::DirectorTest;
using LabelTest = test::DirectorTest;

TEST_F(GlyphCache, AClockTextReusesItsGlyphsEveryFrame) {
    LabelGlyphCache::getInstance().clear();
    RefPtr<Label> clock = Label::createWithTTF("00:00", "", 32);
    ASSERT_TRUE(clock) << "no Japanese font found";
    GlyphFace* face = LabelGlyphCache::getInstance().face("", 32);
    ASSERT_NE(face, nullptr);
    NullRenderer renderer;
    // Every digit readied up front, then drawn once (the page goes up with them all); from
    // then on no text of digits renders or uploads anything.
    clock->prepareGlyphs("0123456789:");
    clock->draw(renderer, AffineTransform::identity());
    const int rasterized = face->rasterizedCount();
    const int uploads = face->uploadCount();
    for (int second = 0; second < 600; ++second) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", second / 60, second % 60);
        clock->setString(text);
        clock->draw(renderer, AffineTransform::identity());
        EXPECT_EQ(clock->quadCount(), 5);
    }
    EXPECT_EQ(face->rasterizedCount(), rasterized);
    EXPECT_EQ(face->uploadCount(), uploads);
    // A character never seen before is rendered once, and once only.
    clock->setString("あ");
    clock->setString("0あ");
    EXPECT_EQ(face->rasterizedCount(), rasterized + 1);
}

TEST_F(GlyphCache, TextInsideAClippingContainerSharesThePagesOfTextOutside) {
    // A ranking page: names in a clipped list and a title above it, in the same face. The
    // container draws through a clipping pass-through renderer of its own; the glyph pages
    // belong to the renderer behind it and must not be uploaded again for every switch.
    LabelGlyphCache::getInstance().clear();
    RefPtr<Label> title = Label::createWithTTF("ランキング", "", 30);
    ASSERT_TRUE(title) << "no Japanese font found";
    RefPtr<Label> row = Label::createWithTTF("ゲスト 1234", "", 30);
    RefPtr<ui::Layout> list = ui::Layout::create();
    list->setContentSize({400, 300});
    list->setClippingEnabled(true);
    row->setPosition(200, 150);
    list->addChild(row.get());
    GlyphFace* face = LabelGlyphCache::getInstance().face("", 30);
    ASSERT_NE(face, nullptr);
    NullRenderer renderer;
    auto frame = [&] {
        title->visit(renderer, AffineTransform::identity());
        list->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    };
    frame();
    const int uploads = face->uploadCount();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(face->uploadCount(), uploads);
}

TEST_F(GlyphCache, SpillsIntoNewPagesAndDrawsOnePassPerPage) {
    LabelGlyphCache::getInstance().clear();
    // Four hundred different kanji at a large size cannot share one page.
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    RefPtr<Label> label = Label::createWithTTF(text, "", 64);
    ASSERT_TRUE(label);
    GlyphFace* face = LabelGlyphCache::getInstance().face("", 64);
    ASSERT_GT(face->pageCount(), 1);
    test::RecordingRenderer renderer;
    label->draw(renderer, AffineTransform::identity());
    EXPECT_EQ(static_cast<int>(renderer.submissions.size()), face->pageCount());
    std::size_t quads = 0;
    for (const auto& s : renderer.submissions) {
        EXPECT_NE(s.texture, nullptr);
        quads += s.indices.size() / 6;
        for (const Vertex& v : s.vertices) {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
        }
    }
    EXPECT_EQ(quads, static_cast<std::size_t>(label->quadCount()));
    EXPECT_GE(label->quadCount(), 395);  // a few code points may have no ink in the font
}

TEST_F(LabelTest, WrapsJapaneseInsideItsWidthAndKeepsTheBox) {
    RefPtr<Label> label =
        Label::createWithTTF("こんにちは、はちみつ！こんにちは、はちみつ！", "", 24, Size(120, 200),
                             TextHAlign::Center, TextVAlign::Center);
    ASSERT_TRUE(label);
    EXPECT_GT(label->getLineCount(), 2);
    EXPECT_EQ(label->getContentSize(), Size(120, 200));
    // A label reuses its layout room: a short text and the long one again lay out as new.
    const int wrappedLines = label->getLineCount();
    const int wrappedQuads = label->quadCount();
    label->setString("はち");
    EXPECT_EQ(label->getLineCount(), 1);
    EXPECT_EQ(label->quadCount(), 2);
    label->setString("こんにちは、はちみつ！こんにちは、はちみつ！");
    EXPECT_EQ(label->getLineCount(), wrappedLines);
    EXPECT_EQ(label->quadCount(), wrappedQuads);
    RefPtr<Label> single = Label::createWithTTF("はちみつ", "", 24);
    EXPECT_EQ(single->getLineCount(), 1);
    EXPECT_GT(single->getContentSize().width, 24 * 3);
    // A line break adds a line of the font's line height.
    float oneLine = single->getContentSize().height;
    single->setString("はち\nみつ");
    EXPECT_FLOAT_EQ(single->getContentSize().height, 2 * oneLine);
    // Vertical alignment places the one line at the top, middle or bottom of a tall box.
    float tops[3];
    int k = 0;
    for (TextVAlign v : {TextVAlign::Top, TextVAlign::Center, TextVAlign::Bottom}) {
        RefPtr<Label> boxed =
            Label::createWithTTF("はち", "", 24, Size(200, 300), TextHAlign::Left, v);
        test::RecordingRenderer r;
        boxed->draw(r, AffineTransform::identity());
        ASSERT_FALSE(r.submissions.empty());
        float top = 0;
        for (const Vertex& vx : r.submissions[0].vertices) top = std::max(top, vx.y);
        tops[k++] = top;
    }
    EXPECT_LE(tops[0], 300.0f);
    EXPECT_NEAR(tops[0] - tops[1], (300 - oneLine) / 2, 1.0f);
    EXPECT_NEAR(tops[0] - tops[2], 300 - oneLine, 1.0f);
}

// A bitmap font written by hand: three characters with known advances, a kerning pair and a
// one-page picture.
class BMFontLabelTest : public test::DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        dir_ = fs::temp_directory_path() / ("bmfont_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0xFFFFFFFF);
        IMG_SavePNG(s, (dir_ / "digits.png").string().c_str());
        SDL_FreeSurface(s);
        std::ofstream(dir_ / "digits.fnt")
            << "info face=\"t\" size=20\n"
               "common lineHeight=24 base=20 scaleW=64 scaleH=32 pages=1\n"
               "page id=0 file=\"digits.png\"\n"
               "char id=49 x=0 y=0 width=10 height=20 xoffset=0 yoffset=2 xadvance=11 page=0\n"
               "char id=50 x=12 y=0 width=14 height=20 xoffset=1 yoffset=2 xadvance=15 page=0\n"
               "char id=44 x=30 y=0 width=4 height=6 xoffset=0 yoffset=16 xadvance=5 page=0\n"
               "kerning first=49 second=50 amount=-3\n";
        BMFont::clearCache();
    }
    void TearDown() override {
        BMFont::clearCache();
        fs::remove_all(dir_);
        DirectorTest::TearDown();
    }
    std::string fnt() const { return (dir_ / "digits.fnt").string(); }
    fs::path dir_;
};

TEST_F(BMFontLabelTest, WidthIsTheSumOfAdvancesAndKerning) {
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {
        {"1", 11},
        {"11", 22},
        {"12", 11 - 3 + 15},
        {"21", 15 + 11},
        {"1,212", 11 + 5 + 15 + 11 - 3 + 15},
        {"1?1", 22},  // a character the font lacks takes no room
    };
    for (const auto& c : cases) {
        RefPtr<BMFontLabel> label = BMFontLabel::create(c.text, fnt());
        ASSERT_TRUE(label);
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().height, 24) << c.text;
    }
    RefPtr<BMFontLabel> two = BMFontLabel::create("12\n1", fnt());
    EXPECT_FLOAT_EQ(two->getContentSize().height, 48);
    EXPECT_EQ(two->quadCount(), 3);
}

TEST_F(BMFontLabelTest, AMissingOrBrokenFontDrawsNothingAndDoesNotCrash) {
    RefPtr<BMFontLabel> missing = BMFontLabel::create("123", (dir_ / "nope.fnt").string());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getContentSize(), Size());
    const char* broken[] = {
        "common lineHeight=24\npage id=0 file=\"../../etc/passwd\"\nchar id=49 width=4 height=4 "
        "xadvance=5\n",
        "common lineHeight=24\npage id=1 file=\"digits.png\"\nchar id=49 width=4 height=4 "
        "xadvance=5 page=1\n",
        "common lineHeight=24\npage id=0 file=\"missing.png\"\nchar id=49 width=4 height=4 "
        "xadvance=5\n",
    };
    NullRenderer renderer;
    for (const char* text : broken) {
        std::ofstream(dir_ / "bad.fnt", std::ios::trunc) << text;
        BMFont::clearCache();
        RefPtr<BMFontLabel> bad = BMFontLabel::create("1", (dir_ / "bad.fnt").string());
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->quadCount(), 0) << text;
        bad->draw(renderer, AffineTransform::identity());
    }
}

}  // namespace
}  // namespace engine
