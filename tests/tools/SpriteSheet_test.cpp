#include "tools/assetpack/SpriteSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/tools/SheetFiles_support.h"

namespace quorvel::assetpack {
namespace {

namespace fs = std::filesystem;

// A picture whose every pixel is distinct, with a soft alpha edge, so a misplaced or clipped
// copy shows.
Image patterned(int w, int h, std::uint8_t tag) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = tag;
            p[1] = static_cast<std::uint8_t>(x * 7 + y);
            p[2] = static_cast<std::uint8_t>(y * 5 + x);
            p[3] = (x == 0 || y == 0) ? 128 : 255;
        }
    }
    return img;
}

class SheetFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("quorvel_sheet_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SheetFilesTest, PlistDescribesThePngPixelForPixel) {
    std::vector<NamedImage> pictures{{"Common_bear1.png", patterned(37, 51, 1)},
                                     {"Common_bear2.png", patterned(37, 51, 2)},
                                     {"Common_plate.png", patterned(120, 30, 3)},
                                     {"Common_dot.png", patterned(3, 3, 4)},
                                     {"Common_tall.png", patterned(9, 140, 5)}};
    auto sheet = buildSheet(pictures);
    ASSERT_TRUE(sheet.has_value());
    std::string error;
    ASSERT_TRUE(writeSheet(*sheet, dir_.string(), "Common", &error)) << error;

    const Image png = loadPng((dir_ / "Common.png").string(), &error);
    ASSERT_FALSE(png.empty()) << error;
    const auto plist =
        testing::parseSheetPlist(testing::readText((dir_ / "Common.plist").string()));
    EXPECT_EQ(plist.format, 2);
    EXPECT_EQ(plist.texture, "Common.png");
    EXPECT_EQ(plist.realTexture, "Common.png");
    EXPECT_EQ(plist.width, png.width);
    EXPECT_EQ(plist.height, png.height);
    ASSERT_EQ(plist.frames.size(), pictures.size());

    std::map<std::string, const Image*> byName;
    for (const auto& p : pictures) byName[p.name] = &p.image;
    std::vector<std::vector<bool>> owned(static_cast<size_t>(png.height),
                                         std::vector<bool>(static_cast<size_t>(png.width)));
    for (const auto& f : plist.frames) {
        ASSERT_TRUE(byName.count(f.name)) << f.name;
        const Image& src = *byName[f.name];
        EXPECT_FALSE(f.rotated);
        EXPECT_EQ(f.sourceSize, std::make_pair(src.width, src.height));
        EXPECT_EQ(f.colorRectSize, std::make_pair(src.width, src.height));
        ASSERT_EQ(f.rect.width, src.width);
        ASSERT_EQ(f.rect.height, src.height);
        ASSERT_LE(f.rect.x + f.rect.width, png.width);
        ASSERT_LE(f.rect.y + f.rect.height, png.height);
        for (int y = 0; y < src.height; ++y) {
            for (int x = 0; x < src.width; ++x) {
                const auto* a = png.pixel(f.rect.x + x, f.rect.y + y);
                const auto* b = src.pixel(x, y);
                ASSERT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3])
                    << f.name << " differs at " << x << "," << y;
                owned[static_cast<size_t>(f.rect.y + y)][static_cast<size_t>(f.rect.x + x)] = true;
            }
        }
    }
    // Everything that belongs to no frame, padding included, is fully transparent.
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            if (!owned[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                ASSERT_EQ(png.pixel(x, y)[3], 0) << "stray alpha at " << x << "," << y;
            }
        }
    }
}

TEST_F(SheetFilesTest, TwoFramesWithOneNameAreRefused) {
    EXPECT_FALSE(buildSheet({{"a.png", patterned(4, 4, 1)}, {"a.png", patterned(5, 5, 2)}}));
}

}  // namespace
}  // namespace quorvel::assetpack
