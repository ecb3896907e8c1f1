#include "tools/assetpack/SheetPlist.h"

#include <algorithm>
#include <sstream>

namespace quorvel::assetpack {
namespace {

std::string escapeXml(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string pair(int a, int b) {
    std::ostringstream s;
    s << '{' << a << ',' << b << '}';
    return s.str();
}

}  // namespace

std::string writeSheetPlist(const std::string& textureFileName, int sheetWidth, int sheetHeight,
                            const std::vector<SheetFrame>& frames) {
    // Frames sorted by name: the file reads the same however the packer placed them.
    std::vector<const SheetFrame*> sorted;
    for (const auto& f : frames) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(),
              [](const SheetFrame* a, const SheetFrame* b) { return a->name < b->name; });

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const SheetFrame* f : sorted) {
        const auto& r = f->rect;
        out << "    <key>" << escapeXml(f->name) << "</key>\n    <dict>\n"
            << "      <key>frame</key>\n      <string>{" << pair(r.x, r.y) << ','
            << pair(r.width, r.height) << "}</string>\n"
            << "      <key>offset</key>\n      <string>{0,0}</string>\n"
            << "      <key>rotated</key>\n      <false/>\n"
            << "      <key>sourceColorRect</key>\n      <string>{{0,0}," << pair(r.width, r.height)
            << "}</string>\n"
            << "      <key>sourceSize</key>\n      <string>" << pair(r.width, r.height)
            << "</string>\n"
            << "    </dict>\n";
    }
    const std::string tex = escapeXml(textureFileName);
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key>\n    <integer>2</integer>\n"
        << "    <key>realTextureFileName</key>\n    <string>" << tex << "</string>\n"
        << "    <key>size</key>\n    <string>" << pair(sheetWidth, sheetHeight) << "</string>\n"
        << "    <key>textureFileName</key>\n    <string>" << tex << "</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

}  // namespace quorvel::assetpack
