// The built asset tree keeps the promises the game relies on: the shared sheet in both sets
// with the same frames at the right scale, the launch picture at each set's full size, and the
// font, sounds and movie in their formats.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "tests/tools/SheetFiles_support.h"
#include "tools/assetpack/Image.h"

namespace quorvel::assetpack {
namespace {

const std::string kRoot = QUORVEL_ASSET_DIR;
constexpr double kLargeScale = 2048.0 / 960.0;

std::string head(const std::string& rel, size_t n) {
    std::ifstream in(kRoot + "/" + rel, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return in ? bytes : std::string();
}

std::map<std::string, PackRect> framesOf(const std::string& set, const std::string& sheet) {
    const auto plist =
        testing::parseSheetPlist(testing::readText(kRoot + "/" + set + "/" + sheet + ".plist"));
    std::string error;
    const Image png = loadPng(kRoot + "/" + set + "/" + sheet + ".png", &error);
    EXPECT_FALSE(png.empty()) << error;
    EXPECT_EQ(plist.width, png.width) << set << "/" << sheet;
    EXPECT_EQ(plist.height, png.height) << set << "/" << sheet;
    EXPECT_EQ(plist.texture, sheet + ".png");
    std::map<std::string, PackRect> out;
    for (const auto& f : plist.frames) out[f.name] = f.rect;
    return out;
}

TEST(AssetTree, CommonSheetHasTheSameFramesInBothSetsAtTheirScale) {
    const auto medium = framesOf("M", "Common");
    const auto large = framesOf("L", "Common");
    for (const char* name :
         {"Common_bear1.png", "Common_bear2.png", "Common_plate.png", "Common_panel.png"}) {
        EXPECT_TRUE(medium.count(name)) << name;
    }
    ASSERT_EQ(medium.size(), large.size());
    for (const auto& [name, m] : medium) {
        ASSERT_TRUE(large.count(name)) << name << " is missing from L";
        const auto& l = large.at(name);
        // Same design size in both sets: pixels / content scale agree to within the rounding pixel.
        EXPECT_LE(std::abs(l.width - m.width * kLargeScale), 1.0) << name;
        EXPECT_LE(std::abs(l.height - m.height * kLargeScale), 1.0) << name;
    }
}

TEST(AssetTree, LaunchPictureFillsEachSet) {
    struct Row {
        const char* set;
        int w, h;
    };
    for (const Row& r : {Row{"M", 640, 960}, Row{"L", 1366, 2048}}) {
        const Image img = loadPng(kRoot + "/" + r.set + "/launchImageForOnlyAndroid.png");
        EXPECT_EQ(img.width, r.w) << r.set;
        EXPECT_EQ(img.height, r.h) << r.set;
    }
}

TEST(AssetTree, FontSoundsAndMovieAreInTheirFormats) {
    const std::string font = head("fonts/quorvel-round.ttf", 4);
    EXPECT_TRUE(font == std::string("\0\1\0\0", 4) || font == "OTTO" || font == "true")
        << "not a font file";
    for (const char* sound : {"sound/OGG/SE/se_15_nowLoading.ogg", "sound/OGG/SE/se_01_button1.ogg",
                              "sound/OGG/BGM/bgm_02_title.ogg"}) {
        EXPECT_EQ(head(sound, 4), "OggS") << sound;
    }
    EXPECT_EQ(head("OpeningMovie/OpeningMovie.mp4", 8).substr(4), "ftyp");
}

}  // namespace
}  // namespace quorvel::assetpack
