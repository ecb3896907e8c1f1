// Pictures as the game decodes them: an avatar (its PNG header check, then the bounded decoding
// of outside pictures), a web picture (the same decoding under the web view's bound) and a
// damaged sprite sheet (a PNG through the engine's decoder as the texture cache uses it; the
// sheets the asset builder writes announce at most kSheetSide a side, and a bigger announced
// size is left out so that one run's memory stays bounded). Whatever the bytes, decoding gives
// a whole picture or an invalid one: never a crash, an overrun or an allocation the header
// alone asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/OutsidePicture.h"
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"

namespace {

constexpr int kSheetSide = 2048;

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
    const auto announced = engine::announcedPictureSize(data, size);
    if (announced && data[0] == 0x89 && announced->width <= kSheetSide &&
        announced->height <= kSheetSide)
        checkWhole(engine::decodeImageData(data, size), kSheetSide);
    return 0;
}
