#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

namespace engine {

namespace {

// Pictures larger than this on a side are refused before any pixel is allocated.
constexpr int kMaxImageSide = 16384;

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
            std::memcpy(out.rgba.data() + row * y,
                        static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

DecodedImage decodeImageFile(const std::string& path) {
    if (path.empty()) return {};
    return fromSurface(IMG_Load(path.c_str()));
}

DecodedImage decodeImageData(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return {};
    return fromSurface(IMG_Load_RW(rw, 1));
}

bool writePng(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
