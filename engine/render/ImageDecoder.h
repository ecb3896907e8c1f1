#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pixels of a decoded picture: tightly packed RGBA8, row 0 at the top.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool valid() const { return width > 0 && height > 0; }
};

// Decodes any format SDL2_image reads (PNG, JPEG, ...) from a file or from memory. Safe on
// any thread. A file that is missing, truncated or not a picture gives an invalid image, and
// `error` (when given) says in a few words what is wrong with it ("the PNG file is cut
// short after 3000 bytes").
DecodedImage decodeImageFile(const std::string& path, std::string* error = nullptr);
DecodedImage decodeImageData(const std::uint8_t* data, std::size_t size);

// Writes RGBA8 pixels as a PNG file. False on failure.
bool writePng(const std::string& path, const std::uint8_t* rgba, int width, int height);

}  // namespace engine
