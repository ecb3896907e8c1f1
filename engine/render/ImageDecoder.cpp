/*
 * Turns picture files or in-memory bytes into tightly packed RGBA8 pixels, and writes such pixels
 * back out as PNG. Both decoding paths pass the surface from SDL_image through one conversion
 * helper, so failures end alike in an invalid image. Only the file path explains a failure: it
 * goes back to the file on disk and derives a short description from its size and its first and
 * last bytes.
 */
#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace engine {

namespace {

// Pictures larger than this on a side are refused before any pixel is allocated.
constexpr int kMaxImageSide = 16384;

// Takes ownership of `loaded` and frees it once converted. A null surface, which is how a failed
// load arrives, becomes an invalid image, so callers need no check of their own.
DecodedImage fromSurface(SDL_Surface* loaded) {
    DecodedImage out;
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    if (rgba->w > 0 && rgba->h > 0 && rgba->w <= kMaxImageSide && rgba->h <= kMaxImageSide) {
        out.width = rgba->w;
        out.height = rgba->h;
        const std::size_t row = static_cast<std::size_t>(out.width) * 4;
        out.rgba.resize(row * out.height);
        SDL_LockSurface(rgba);
        for (int y = 0; y < out.height; ++y) {
            // Copied row by row because a surface's pitch may exceed width * 4, while the output
            // has no padding.
            std::memcpy(out.rgba.data() + row * y,
                        static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// What is wrong with a file that did not decode, from a look at its bytes: libpng's own
// complaint ("IDAT: CRC error") does not say that a sheet was cut short in a copy.
std::string describeUnreadable(const std::string& path, const char* decoderError) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return "no such file";
    if (std::filesystem::is_directory(path, ec)) return "a folder, not a picture";
    // A failure is reported through `ec`, so `size` means nothing until that has been checked.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot be read";
    if (size == 0) return "the file is empty";
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr std::array<unsigned char, 8> kPng = {0x89, 'P',  'N',  'G',
                                                          0x0D, 0x0A, 0x1A, 0x0A};
    const std::string detail =
        decoderError && *decoderError ? std::string(" (") + decoderError + ")" : std::string();
    if (in.gcount() == 8 && head == kPng) {
        // A whole PNG file ends with its IEND chunk: length 0, the type, the fixed CRC.
        static constexpr std::array<unsigned char, 12> kEnd = {0,   0,   0,    0,    'I',  'E',
                                                               'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        std::array<unsigned char, 12> tail{};
        // For a 3000-byte file the tail is read from offset 2988. A file under 20 bytes cannot
        // hold both signature and end chunk: its tail stays zeroed, differs from kEnd and counts
        // as cut short.
        if (size >= 8 + tail.size()) {
            in.seekg(static_cast<std::streamoff>(size - tail.size()));
            in.read(reinterpret_cast<char*>(tail.data()), tail.size());
        }
        if (tail != kEnd) {
            return "the PNG file is cut short after " + std::to_string(size) + " bytes" + detail;
        }
        return "the PNG data is damaged" + detail;
    }
    return "not a picture this program reads" + detail;
}

}  // namespace

DecodedImage decodeImageFile(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no file named";
        return {};
    }
    DecodedImage image = fromSurface(IMG_Load(path.c_str()));
    if (!image.valid() && error) *error = describeUnreadable(path, IMG_GetError());
    return image;
}

DecodedImage decodeImageData(const std::uint8_t* data, std::size_t size) {
    // SDL takes the length as an int, so a larger size must be refused before the cast.
    if (!data || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return {};
    // The 1 makes SDL_image close `rw`, whether or not decoding succeeds.
    return fromSurface(IMG_Load_RW(rw, 1));
}

bool writePng(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    // The surface only borrows the caller's pixels: freeing it leaves them alone, and saving just
    // reads them, which is why the const_cast is acceptable.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
