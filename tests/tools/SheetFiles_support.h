#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/assetpack/RectPacker.h"

namespace quorvel::assetpack::testing {

struct PlistFrame {
    std::string name;
    PackRect rect;
    bool rotated = true;
    std::pair<int, int> colorRectSize;
    std::pair<int, int> sourceSize;
};

struct ParsedPlist {
    std::vector<PlistFrame> frames;
    int width = 0, height = 0, format = 0;
    std::string texture, realTexture;
};

std::string readText(const std::string& path);
ParsedPlist parseSheetPlist(const std::string& text);

}  // namespace quorvel::assetpack::testing
