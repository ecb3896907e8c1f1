#include "tools/assetpack/RectPacker.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::assetpack {
namespace {

bool isPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

std::vector<PackRect> sizesFrom(std::initializer_list<std::pair<int, int>> list) {
    std::vector<PackRect> out;
    for (auto [w, h] : list) out.push_back({0, 0, w, h});
    return out;
}

// A fixed pseudo-random mix of shapes, from slivers to large pieces.
std::vector<PackRect> mixedSizes(int count, unsigned seed) {
    std::vector<PackRect> out;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int w = 1 + static_cast<int>((seed >> 16) % 180);
        seed = seed * 1103515245u + 12345u;
        const int h = 1 + static_cast<int>((seed >> 16) % 180);
        out.push_back({0, 0, w, h});
    }
    return out;
}

struct PackCase {
    std::string name;
    std::vector<PackRect> sizes;
    long long maxArea;  // the sheet must not be larger than this
};

void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name;
}

class PackFramesTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackFramesTest, FramesKeepTheirPaddingInsideThePowerOfTwoSheetWithoutOverlap) {
    const auto& c = GetParam();
    const int pad = 2;
    auto layout = packFrames(c.sizes, pad, 4096);
    ASSERT_TRUE(layout.has_value());
    EXPECT_TRUE(isPowerOfTwo(layout->width)) << layout->width;
    EXPECT_TRUE(isPowerOfTwo(layout->height)) << layout->height;
    EXPECT_LE(static_cast<long long>(layout->width) * layout->height, c.maxArea);
    ASSERT_EQ(layout->frames.size(), c.sizes.size());
    for (size_t i = 0; i < c.sizes.size(); ++i) {
        const auto& f = layout->frames[i];
        EXPECT_EQ(f.width, c.sizes[i].width) << "frame " << i;
        EXPECT_EQ(f.height, c.sizes[i].height) << "frame " << i;
        EXPECT_GE(f.x, pad);
        EXPECT_GE(f.y, pad);
        EXPECT_LE(f.x + f.width + pad, layout->width);
        EXPECT_LE(f.y + f.height + pad, layout->height);
    }
    // With each frame grown by its padding, no two may touch: the padding is each frame's own.
    for (size_t i = 0; i < layout->frames.size(); ++i) {
        for (size_t j = i + 1; j < layout->frames.size(); ++j) {
            const auto& a = layout->frames[i];
            const auto& b = layout->frames[j];
            const bool apart =
                a.x + a.width + pad <= b.x - pad || b.x + b.width + pad <= a.x - pad ||
                a.y + a.height + pad <= b.y - pad || b.y + b.height + pad <= a.y - pad;
            EXPECT_TRUE(apart) << "frames " << i << " and " << j << " share padding";
        }
    }
}

std::vector<PackRect> squares(int n, int side) {
    std::vector<PackRect> out(static_cast<size_t>(n), PackRect{0, 0, side, side});
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PackFramesTest,
    ::testing::Values(PackCase{"single", sizesFrom({{220, 240}}), 256LL * 256},
                      // 64 padded squares of 34 need 73984 px: a 256 x 512 sheet holds them, a real
                      // packer finds it.
                      PackCase{"squares", squares(64, 30), 256LL * 512},
                      PackCase{"strips",
                               sizesFrom({{600, 3}, {3, 600}, {600, 3}, {3, 600}, {10, 10}}),
                               1024LL * 1024},
                      PackCase{"oneBigManySmall",
                               [] {
                                   auto s = sizesFrom({{1000, 900}});
                                   for (int i = 0; i < 40; ++i) s.push_back({0, 0, 20 + i, 16});
                                   return s;
                               }(),
                               1024LL * 2048},
                      PackCase{"mixed", mixedSizes(120, 7), 2048LL * 2048},
                      PackCase{"onePixel", sizesFrom({{1, 1}, {1, 1}, {1, 1}}), 16LL * 16}),
    [](const ::testing::TestParamInfo<PackCase>& p) { return p.param.name; });

TEST(PackFrames, RejectsWhatCannotBePacked) {
    EXPECT_FALSE(packFrames(sizesFrom({{0, 10}}), 2, 4096));
    EXPECT_FALSE(packFrames(sizesFrom({{10, -1}}), 2, 4096));
    // 4094 wide content plus 2 px on each side is 4098 > 4096.
    EXPECT_FALSE(packFrames(sizesFrom({{4094, 10}}), 2, 4096));
    EXPECT_TRUE(packFrames(sizesFrom({{4092, 10}}), 2, 4096));
    // Five quarter sheets cannot share one sheet.
    EXPECT_FALSE(packFrames(squares(5, 2040), 2, 4096));
}

TEST(PackFrames, SameInputGivesTheSameLayout) {
    const auto sizes = mixedSizes(60, 99);
    auto a = packFrames(sizes, 2, 4096);
    auto b = packFrames(sizes, 2, 4096);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width, b->width);
    ASSERT_EQ(a->height, b->height);
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(a->frames[i].x, b->frames[i].x);
        EXPECT_EQ(a->frames[i].y, b->frames[i].y);
    }
}

}  // namespace
}  // namespace quorvel::assetpack
