#pragma once
// Places the frames of a sprite sheet: a maximal-rectangles packer (best short side fit) over
// power-of-two sheet sizes, smallest area first. Frames are never rotated; each keeps `padding`
// transparent pixels on every side, so neighbours and the sheet edge never bleed into it when
// the sheet is sampled with filtering.
#include <optional>
#include <vector>

namespace quorvel::assetpack {

struct PackRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SheetLayout {
    int width = 0;
    int height = 0;
    std::vector<PackRect> frames;  // content rectangles, in input order
};

// Packs rectangles of the given sizes (content only) into one sheet no larger than
// maxSide x maxSide. Empty when they do not fit or a size is not positive.
std::optional<SheetLayout> packFrames(const std::vector<PackRect>& sizes, int padding, int maxSide);

// Packs the given sizes into a fixed bin; positions in input order, or empty if one does not fit.
std::optional<std::vector<PackRect>> packIntoBin(const std::vector<PackRect>& sizes, int binWidth,
                                                 int binHeight);

}  // namespace quorvel::assetpack
