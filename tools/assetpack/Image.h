#pragma once
// A plain RGBA picture (8 bits per channel, straight alpha, rows top to bottom) and its PNG
// input and output through SDL2_image.
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::assetpack {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h)
        : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
};

// Reads a PNG; an empty image when the file is missing or unreadable (`error` says why).
Image loadPng(const std::string& path, std::string* error = nullptr);

// Decodes PNG bytes held in memory; empty on failure.
Image decodePng(const std::string& bytes, std::string* error = nullptr);

// Writes a PNG through a temporary file; false on failure.
bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);

// Copies `src` into `dst` with its top-left corner at (x, y), replacing what is there.
// Parts that fall outside `dst` are dropped.
void copyInto(Image& dst, const Image& src, int x, int y);

}  // namespace quorvel::assetpack
