#include "tools/assetpack/SpriteSheet.h"

#include <set>

#include "tools/assetpack/AtomicFile.h"

namespace quorvel::assetpack {

std::optional<BuiltSheet> buildSheet(const std::vector<NamedImage>& pictures, int padding,
                                     int maxSide) {
    std::set<std::string> names;
    std::vector<PackRect> sizes;
    for (const auto& p : pictures) {
        if (!names.insert(p.name).second) return std::nullopt;
        sizes.push_back({0, 0, p.image.width, p.image.height});
    }
    auto layout = packFrames(sizes, padding, maxSide);
    if (!layout) return std::nullopt;
    BuiltSheet sheet;
    sheet.image = Image(layout->width, layout->height);  // fully transparent
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PackRect& r = layout->frames[i];
        copyInto(sheet.image, pictures[i].image, r.x, r.y);
        sheet.frames.push_back({pictures[i].name, r});
    }
    return sheet;
}

bool writeSheet(const BuiltSheet& sheet, const std::string& dir, const std::string& name,
                std::string* error) {
    if (!makeDirectories(dir)) {
        if (error) *error = dir + ": cannot create the folder";
        return false;
    }
    const std::string png = dir + "/" + name + ".png";
    if (!savePng(sheet.image, png, error)) return false;
    const std::string plist =
        writeSheetPlist(name + ".png", sheet.image.width, sheet.image.height, sheet.frames);
    if (!writeFileAtomically(dir + "/" + name + ".plist", plist)) {
        if (error) *error = dir + "/" + name + ".plist: cannot write";
        return false;
    }
    return true;
}

}  // namespace quorvel::assetpack
