#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/render/ImageDecoder.h"

namespace engine {

// Pictures that arrive from outside the installation (avatars, web pictures). Only PNG and
// JPEG are taken, and only when the size their header announces is within the caller's bound:
// a picture of a few bytes can announce billions of pixels, and the decoder allocates what the
// header says before it reads a pixel. Other formats are refused outright: their decoders
// allocate from fields (a GIF's every frame, a BMP's palette and offsets) that no short header
// check can vouch for, and neither the game's server nor its pages serve them.

// The web view's bound on a picture's side (pages show pictures, not posters).
inline constexpr int kMaxWebPictureSide = 4096;

struct AnnouncedSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size a PNG's or JPEG's header announces, or nothing for another format or a header
// that ends early.
std::optional<AnnouncedSize> announcedPictureSize(const std::uint8_t* data, std::size_t size);

// Decodes the picture when it is PNG or JPEG and announces at most maxSide pixels on each
// side; an invalid image otherwise.
DecodedImage decodeOutsidePicture(const std::uint8_t* data, std::size_t size, int maxSide);

}  // namespace engine
