/*
 * Decodes PNG and JPEG bytes only after their header has announced a size within the caller's
 * bound. The format is recognised from the leading bytes, the matching header reader extracts
 * width and height without decoding, and only then does the decoder for that same format run. The
 * decoded size is checked against the bound once more, and a refusal at any stage gives an invalid
 * image.
 */
#include "engine/render/OutsidePicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Both formats store their numbers high byte first; assembling them from single bytes works for
// any alignment and host byte order.
std::uint32_t be16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}
std::uint32_t be32(const std::uint8_t* p) {
    return be16(p) << 16 | be16(p + 2);
}

std::optional<AnnouncedSize> pngSize(const std::uint8_t* d, std::size_t n) {
    // The header chunk comes first: signature, length, "IHDR", width, height.
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return std::nullopt;
    // Signature (8), chunk length (4) and type (4) put the width at offset 16 and the height at
    // 20, hence the minimum of 24 bytes.
    return AnnouncedSize{be32(d + 16), be32(d + 20)};
}

// Walks the markers up to the first frame header.
std::optional<AnnouncedSize> jpegSize(const std::uint8_t* d, std::size_t n) {
    // Skips the two-byte start marker that formatOf has already matched.
    std::size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) return std::nullopt;
        const std::uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            // Advances one byte only, since the second 0xFF may itself begin the marker.
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;      // no length
        // Image data or the end of the picture before a frame header means no size was announced.
        if (marker == 0xD9 || marker == 0xDA || i + 2 > n) return std::nullopt;  // no frame
        const std::size_t length = be16(d + i);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the frame header range but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The segment holds length (2), sample precision (1), height (2) and width (2), so 7
            // bytes must be present.
            if (length < 7 || i + 7 > n) return std::nullopt;
            const std::uint32_t height = be16(d + i + 3);
            const std::uint32_t width = be16(d + i + 5);
            // A height of 0 is announced later (a DNL marker): not a size known in advance.
            if (height == 0) return std::nullopt;
            return AnnouncedSize{width, height};
        }
        // The length counts its own two bytes. With i at 4 and a length of 16, the next marker is
        // at 20; a length reaching past the data simply ends the loop.
        i += length;
    }
    return std::nullopt;
}

enum class Format { Png, Jpeg };

std::optional<Format> formatOf(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return std::nullopt;
}

// The one decoder the header was checked for: the library's own guessing could hand the same
// bytes to another format's decoder (text such as "<svg" anywhere in them picks the vector
// one).
DecodedImage decodeAs(Format format, const std::uint8_t* data, std::size_t size) {
    DecodedImage out;
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return out;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return out;
    // These format-specific loaders leave the stream open, so it is closed here on success and
    // failure alike.
    SDL_Surface* loaded = format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    if (rgba->w > 0 && rgba->h > 0) {
        out.width = rgba->w;
        out.height = rgba->h;
        const std::size_t row = static_cast<std::size_t>(out.width) * 4;
        out.rgba.resize(row * static_cast<std::size_t>(out.height));
        SDL_LockSurface(rgba);
        for (int y = 0; y < out.height; ++y) {
            std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y),
                        static_cast<const std::uint8_t*>(rgba->pixels) +
                            static_cast<std::ptrdiff_t>(rgba->pitch) * y,
                        row);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

std::optional<AnnouncedSize> announcedPictureSize(const std::uint8_t* data, std::size_t size) {
    if (!data) return std::nullopt;
    const auto format = formatOf(data, size);
    if (!format) return std::nullopt;
    return *format == Format::Png ? pngSize(data, size) : jpegSize(data, size);
}

DecodedImage decodeOutsidePicture(const std::uint8_t* data, std::size_t size, int maxSide) {
    const auto announced = announcedPictureSize(data, size);
    // A negative bound becomes 0, which refuses every picture, instead of wrapping to a huge
    // unsigned value. Comparing unsigned also keeps announced sides beyond the int range too
    // large.
    const auto bound = static_cast<std::uint32_t>(std::max(maxSide, 0));
    if (!announced || announced->width == 0 || announced->height == 0 || announced->width > bound ||
        announced->height > bound)
        return {};
    // Dereferencing is fine here: a size was announced, so formatOf has already recognised these
    // bytes.
    DecodedImage image = decodeAs(*formatOf(data, size), data, size);
    if (!image.valid() || image.width > maxSide || image.height > maxSide) return {};
    return image;
}

}  // namespace engine
