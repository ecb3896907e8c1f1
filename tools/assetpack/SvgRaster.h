#pragma once
// SVG art is drawn in design units; rsvg-convert renders it at a resource set's scale.
#include <string>

#include "tools/assetpack/Image.h"

namespace quorvel::assetpack {

// Renders `svg` at `scale` into the PNG `png` (written through a temporary file). On failure
// returns false with a message in `error`.
bool rasteriseSvg(const std::string& svg, double scale, const std::string& png, std::string* error);

// Renders `svg` at `scale` into memory; an empty image (and `error`) on failure.
Image rasteriseSvgToImage(const std::string& svg, double scale, std::string* error);

}  // namespace quorvel::assetpack
