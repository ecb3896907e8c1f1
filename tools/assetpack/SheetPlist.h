#pragma once
// The sprite-sheet description the engine reads: an XML property list (format 2) listing each
// frame's pixel rectangle in the sheet. Frames are stored untrimmed and unrotated.
#include <string>
#include <vector>

#include "tools/assetpack/RectPacker.h"

namespace quorvel::assetpack {

struct SheetFrame {
    std::string name;  // e.g. "Common_bear1.png"
    PackRect rect;     // pixels in the sheet
};

std::string writeSheetPlist(const std::string& textureFileName, int sheetWidth, int sheetHeight,
                            const std::vector<SheetFrame>& frames);

}  // namespace quorvel::assetpack
