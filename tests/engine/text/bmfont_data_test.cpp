/*
 * Feeds font descriptions to BMFontData::parse as string literals, so no font file or page picture
 * is needed. One test parses a complete description and checks its fields, glyph lookup and
 * kerning. The other runs a table of malformed descriptions and expects a false result for each.
 */
#include <gtest/gtest.h>

#include "engine/scene/BMFontData.h"

namespace engine {
namespace {

TEST(BMFontData, ReadsAllLineKinds) {
    // The input mixes forms the parser has to accept: a quoted name with a space in it, one line
    // ended by \r\n, several spaces between fields, and a last line of an unknown kind.
    const char* fnt =
        "info face=\"Honey Round\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 "
        "spacing=1,1\r\n"
        "common lineHeight=40 base=31 scaleW=256 scaleH=128 pages=1 packed=0\n"
        "page id=0 file=\"white_yellow.png\"\n"
        "chars count=2\n"
        "char id=49   x=2 y=3 width=18 height=30 xoffset=1 yoffset=2 xadvance=20 page=0 chnl=15\n"
        "char id=65 x=22 y=3 width=24 height=30 xoffset=-1 yoffset=2 xadvance=25 page=0 chnl=15\n"
        "kernings count=1\n"
        "kerning first=49 second=65 amount=-3\n"
        "somethingnew value=1\n";
    std::string error;
    auto f = BMFontData::parse(fnt, &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->face, "Honey Round");
    EXPECT_EQ(f->lineHeight, 40);
    EXPECT_EQ(f->base, 31);
    ASSERT_EQ(f->pages.size(), 1u);
    EXPECT_EQ(f->pages[0], "white_yellow.png");
    const BMFontChar* one = f->find(U'1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->x, 2);
    EXPECT_EQ(one->height, 30);
    EXPECT_EQ(one->xadvance, 20);
    EXPECT_EQ(f->find(U'A')->xoffset, -1);
    // A kerning pair is ordered: 49 then 65 is '1' then 'A' and gives -3, while the reverse order
    // has no entry and gives 0.
    EXPECT_EQ(f->kerning(U'1', U'A'), -3);
    EXPECT_EQ(f->kerning(U'A', U'1'), 0);
    EXPECT_EQ(f->find(U'Z'), nullptr);
}

TEST(BMFontData, RejectsBrokenFiles) {
    const char* cases[] = {
        "",                                                                     // no common line
        "common lineHeight=40 base=31 scaleW=256 scaleH=256\n",                 // no page
        "common lineHeight=abc\npage id=0 file=\"a.png\"\n",                    // bad number
        "common lineHeight=40\npage id=0 file=\"a.png\"\nchar id=65 x=-5\n",    // negative rect
        "common lineHeight=40\npage id=0 file=\"a.png\"\nchar id=65 page=3\n",  // missing page
        "common lineHeight=40\npage id=999999 file=\"a.png\"\n",                // absurd page id
        "common lineHeight=40\npage id=0 file=\"a.png\"\nchar id=99999999\n",   // not a code point
    };
    for (const char* c : cases) EXPECT_FALSE(BMFontData::parse(c)) << c;
}

}  // namespace
}  // namespace engine
