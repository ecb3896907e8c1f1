// Pictures from outside: PNG and JPEG within the bound decode; a header announcing more than
// the bound, and every other format, are refused before the decoder allocates anything.
#include "engine/render/OutsidePicture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> pngBytes(int w, int h) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("quorvel-outside-" + std::to_string(::getpid()) + ".png");
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 0x7f);
    EXPECT_TRUE(engine::writePng(path.string(), rgba.data(), w, h));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    return bytes;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(OutsidePictureTest, OnlyPngAndJpegWithinTheBoundAreDecoded) {
    const auto small = pngBytes(6, 4);
    const auto sized = engine::announcedPictureSize(small.data(), small.size());
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->width, 6u);
    EXPECT_EQ(sized->height, 4u);
    const auto image = engine::decodeOutsidePicture(small.data(), small.size(), 16);
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.rgba.size(), 6u * 4 * 4);
    // The same picture under a smaller bound.
    EXPECT_FALSE(engine::decodeOutsidePicture(small.data(), small.size(), 5).valid());

    // A PNG header announcing 60000 x 60000 pixels (its pixel data never follows).
    auto bomb = small;
    bomb[16] = 0, bomb[17] = 0, bomb[18] = 0xEA, bomb[19] = 0x60;
    bomb[20] = 0, bomb[21] = 0, bomb[22] = 0xEA, bomb[23] = 0x60;
    // A JPEG whose frame header announces 65000 x 65000, with a vector picture's tag behind it.
    const auto jpegBomb =
        bytesOf(std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\xFD\xE8\xFD\xE8\x01"
                            "\x01\x11\x00<svg width='9'/>",
                            29));
    // A BMP announcing 3 x 2 pixels, a GIF of one pixel and a vector picture: not taken.
    const auto bmp =
        bytesOf(std::string("BM\x4e\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x03\0\0\0\x02\0"
                            "\0\0\x01\0\x18\0",
                            30));
    const auto gif = bytesOf("GIF89a\x01\x00\x01\x00\x80\x00\x00");
    const auto svg = bytesOf("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    const std::vector<std::uint8_t> empty;
    const std::vector<const std::vector<std::uint8_t>*> refusedAll = {&bomb, &jpegBomb, &bmp,
                                                                      &gif,  &svg,      &empty};
    for (const auto* refused : refusedAll) {
        EXPECT_FALSE(engine::decodeOutsidePicture(refused->data(), refused->size(), 4096).valid());
    }
    const auto announced = engine::announcedPictureSize(jpegBomb.data(), jpegBomb.size());
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->width, 65000u);
    EXPECT_FALSE(engine::announcedPictureSize(gif.data(), gif.size()));
}

}  // namespace
