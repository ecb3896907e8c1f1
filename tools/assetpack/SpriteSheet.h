#pragma once
// Turns a set of frame pictures into one sheet picture plus its frame list.
#include <optional>
#include <string>
#include <vector>

#include "tools/assetpack/Image.h"
#include "tools/assetpack/SheetPlist.h"

namespace quorvel::assetpack {

inline constexpr int kSheetPadding = 2;
inline constexpr int kMaxSheetSide = 4096;

struct NamedImage {
    std::string name;  // frame name, e.g. "Common_bear1.png"
    Image image;
};

struct BuiltSheet {
    Image image;
    std::vector<SheetFrame> frames;
};

// Packs the pictures with `padding` transparent pixels around each; empty when they do not fit
// into maxSide x maxSide or two frames share a name.
std::optional<BuiltSheet> buildSheet(const std::vector<NamedImage>& pictures,
                                     int padding = kSheetPadding, int maxSide = kMaxSheetSide);

// Writes <dir>/<name>.png and <dir>/<name>.plist.
bool writeSheet(const BuiltSheet& sheet, const std::string& dir, const std::string& name,
                std::string* error);

}  // namespace quorvel::assetpack
