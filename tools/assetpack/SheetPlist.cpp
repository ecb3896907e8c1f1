#include "tools/assetpack/SheetPlist.h"

#include <algorithm>

namespace quorvel::assetpack {
namespace {

std::string escapeXml(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Built by appending: gcc 12 at -O3 warns falsely (-Wrestrict) on `"{" + std::to_string(a)`.
std::string pair(int a, int b) {
  std::string s = "{";
  s += std::to_string(a);
  s += ',';
  s += std::to_string(b);
  s += '}';
  return s;
}

}  // namespace

std::string writeSheetPlist(const std::string& textureFileName, int sheetWidth, int sheetHeight,
                            const std::vector<SheetFrame>& frames) {
  // Frames sorted by name: the file reads the same however the packer placed them.
  std::vector<const SheetFrame*> sorted;
  for (const auto& f : frames) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(), [](const SheetFrame* a, const SheetFrame* b) { return a->name < b->name; });

  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
  out += "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const SheetFrame* f : sorted) {
    const auto& r = f->rect;
    out += "    <key>" + escapeXml(f->name) + "</key>\n    <dict>\n";
    out += "      <key>frame</key>\n      <string>{" + pair(r.x, r.y) + "," + pair(r.width, r.height) + "}</string>\n";
    out += "      <key>offset</key>\n      <string>{0,0}</string>\n";
    out += "      <key>rotated</key>\n      <false/>\n";
    out += "      <key>sourceColorRect</key>\n      <string>{{0,0}," + pair(r.width, r.height) + "}</string>\n";
    out += "      <key>sourceSize</key>\n      <string>" + pair(r.width, r.height) + "</string>\n";
    out += "    </dict>\n";
  }
  const std::string tex = escapeXml(textureFileName);
  out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  out += "    <key>format</key>\n    <integer>2</integer>\n";
  out += "    <key>realTextureFileName</key>\n    <string>" + tex + "</string>\n";
  out += "    <key>size</key>\n    <string>" + pair(sheetWidth, sheetHeight) + "</string>\n";
  out += "    <key>textureFileName</key>\n    <string>" + tex + "</string>\n";
  out += "  </dict>\n</dict>\n</plist>\n";
  return out;
}

}  // namespace quorvel::assetpack
