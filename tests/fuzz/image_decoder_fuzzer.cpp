// Pictures as the game decodes them from outside: an avatar (its PNG header check, then the
// bounded decoding of outside pictures) and a web picture (the same decoding under the web
// view's bound). Whatever the bytes, decoding gives a whole picture within the bound or an
// invalid one: never a crash, an overrun or an allocation the header alone asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/OutsidePicture.h"
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"

namespace {

void checkWhole(const engine::DecodedImage& image, int maxSide) {
    if (!image.valid()) return;
    if (image.width > maxSide || image.height > maxSide) std::abort();
    const std::size_t want =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.rgba.size() != want) std::abort();
    // Every byte is read: an overrun shows here under the sanitizers.
    unsigned sum = 0;
    for (std::uint8_t b : image.rgba) sum += b;
    volatile unsigned sink = sum;
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Avatar = RequestImageAndAutoSwitchSpritesLayer;
    if (size > Avatar::kMaxPictureBytes) return 0;
    if (Avatar::pngHeaderWithinBounds(data, size))
        checkWhole(engine::decodeOutsidePicture(data, size, Avatar::kMaxPictureSide),
                   Avatar::kMaxPictureSide);
    checkWhole(engine::decodeOutsidePicture(data, size, engine::kMaxWebPictureSide),
               engine::kMaxWebPictureSide);
    return 0;
}
