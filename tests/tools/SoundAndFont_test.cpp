#include <gtest/gtest.h>

#include <filesystem>

#include "tools/assetpack/FontLocator.h"
#include "tools/assetpack/SoundRecipe.h"

namespace quorvel::assetpack {
namespace {

TEST(SoundRecipe, LinesJoinIntoOneArgumentListWithoutComments) {
    const auto args = parseSoundRecipe(
        "# a pop\nsynth 0.1 sine 660  # tone\n\n  fade q 0 0.1 0.05 :\nsynth 0.1 pluck F#5 "
        "#sharp\n");
    const std::vector<std::string> expected{"synth", "0.1", "sine",  "660",  "fade",
                                            "q",     "0",   "0.1",   "0.05", ":",
                                            "synth", "0.1", "pluck", "F#5"};
    EXPECT_EQ(args, expected);
}

TEST(FontLocator, OnlyTheFamilyAskedForCounts) {
    struct Row {
        const char* list;
        const char* family;
        bool names;
    };
    for (const Row& r :
         {Row{"MotoyaLMaru,モトヤLマルベリ3等幅", "MotoyaLMaru", true},
          Row{"MotoyaLMaru,モトヤLマルベリ3等幅", "motoyalmaru ", true},
          Row{"M PLUS 1,M PLUS 1 Black", "M PLUS 1", true}, Row{"M PLUS 1 Code", "M PLUS 1", false},
          Row{"DejaVu Sans", "MotoyaLMaru", false}, Row{"DejaVu Sans", "", false}}) {
        EXPECT_EQ(familyListNames(r.list, r.family), r.names) << r.list << " / " << r.family;
    }
}

TEST(FontLocator, FontconfigsFallbackFaceIsNotTakenForAMissingFamily) {
    // fc-match answers every query with some font; a family that does not exist must still fail.
    EXPECT_TRUE(locateFontFile({"Quorvel No Such Family 4711"}).empty());
    std::string matched;
    const std::string file =
        locateFontFile({"Quorvel No Such Family 4711", "MotoyaLMaru", "M PLUS 1"}, &matched);
    ASSERT_FALSE(file.empty()) << "a rounded Japanese font should be installed (scripts/setup)";
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_NE(matched, "Quorvel No Such Family 4711");
}

}  // namespace
}  // namespace quorvel::assetpack
