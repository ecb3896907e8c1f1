#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/BMFontData.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every bitmap font of the asset tree, in both resource sets: it parses, has every character
// a number text uses, keeps each glyph inside its page with clear space around it, and the L
// set is the M set at 2048/960.
TEST(GeneratedBitmapFonts, CoverTheNumberTextsInBothResourceSets) {
    const fs::path root = QUORVEL_ASSET_DIR;
    const char* names[] = {"white_yellow.fnt", "lightYellow_brown.fnt", "lightBrown_brown.fnt",
                           "lightGray_gray.fnt"};
    for (const char* name : names) {
        int lineHeight[2] = {0, 0};
        int set = 0;
        for (const char* dir : {"M", "L"}) {
            fs::path fnt = root / dir / "BitmapFonts" / name;
            ASSERT_TRUE(fs::exists(fnt)) << fnt;
            std::string error;
            auto font = BMFontData::parse(readFile(fnt), &error);
            ASSERT_TRUE(font) << fnt << ": " << error;
            ASSERT_EQ(font->pages.size(), 1u);
            SDL_Surface* page = IMG_Load((fnt.parent_path() / font->pages[0]).string().c_str());
            ASSERT_NE(page, nullptr) << font->pages[0];
            EXPECT_EQ(page->w, font->scaleW);
            EXPECT_EQ(page->h, font->scaleH);
            for (char32_t c : std::u32string(U"0123456789,.+-x%:/×LEVELVer ")) {
                const BMFontChar* ch = font->find(c);
                ASSERT_NE(ch, nullptr) << name << " lacks " << static_cast<unsigned>(c);
                EXPECT_GT(ch->xadvance, 0);
                if (ch->width == 0) continue;
                EXPECT_GE(ch->x, 2);
                EXPECT_GE(ch->y, 2);
                EXPECT_LE(ch->x + ch->width + 2, page->w);
                EXPECT_LE(ch->y + ch->height + 2, page->h);
                EXPECT_LE(ch->yoffset + ch->height, font->lineHeight + 2);
            }
            SDL_FreeSurface(page);
            lineHeight[set++] = font->lineHeight;
        }
        EXPECT_NEAR(static_cast<double>(lineHeight[1]) / lineHeight[0], 2048.0 / 960.0, 0.1)
            << name;
    }
}

}  // namespace
}  // namespace engine
