/*
 * Carries pictures between PNG data and the packed RGBA buffer of Image by way of SDL surfaces.
 * Both loaders pass their surface to fromSurface, which brings it to one pixel format and copies
 * the rows out. savePng goes the other way and commits through a temporary file, while copyInto
 * works on the buffers alone.
 */
#include "tools/assetpack/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "tools/assetpack/AtomicFile.h"

namespace quorvel::assetpack {

namespace {

// Takes over the loaded surface and frees it whether or not the conversion works, so callers must
// not touch it afterwards.
Image fromSurface(SDL_Surface* loaded, const std::string& path, std::string* error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error) *error = path + ": " + SDL_GetError();
        return {};
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    // Rows are copied one at a time because the pitch of a surface can be larger than width * 4,
    // while Image keeps no gap between rows.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixel(0, y),
                    src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

Image loadPng(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        if (error) *error = path + ": " + IMG_GetError();
        return {};
    }
    return fromSurface(loaded, path, error);
}

Image decodePng(const std::string& bytes, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // This closes only the stream; the memory behind it still belongs to bytes.
    if (rw) SDL_RWclose(rw);
    if (loaded == nullptr) {
        if (error) *error = std::string("PNG data: ") + IMG_GetError();
        return {};
    }
    return fromSurface(loaded, "PNG data", error);
}

bool savePng(const Image& image, const std::string& path, std::string* error) {
    if (image.empty()) {
        if (error) *error = path + ": empty image";
        return false;
    }
    // The surface borrows the pixels of image instead of copying them, so image has to outlive it.
    // Freeing the surface leaves the buffer alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        if (error) *error = path + ": " + SDL_GetError();
        return false;
    }
    const std::string tmp = temporaryNameFor(path);
    const bool saved = IMG_SavePNG(surface, tmp.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        if (error) *error = path + ": " + IMG_GetError();
        std::remove(tmp.c_str());
        return false;
    }
    if (!commitFile(tmp, path)) {
        if (error) *error = path + ": cannot move the finished file into place";
        return false;
    }
    return true;
}

void copyInto(Image& dst, const Image& src, int x, int y) {
    const int x0 = std::max(0, x);
    // Clips the columns once for the whole copy. With x = -3 and a source 10 wide, x0 is 0 and x1
    // is at most 7, so copying starts at source column 0 - (-3) = 3.
    const int x1 = std::min(dst.width, x + src.width);
    if (x1 <= x0) return;
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        std::memcpy(dst.pixel(x0, dy), src.pixel(x0 - x, sy), static_cast<size_t>(x1 - x0) * 4);
    }
}

}  // namespace quorvel::assetpack
