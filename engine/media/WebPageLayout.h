#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What a laid-out page is made of, in page pixels with y growing downwards from the top of
// the page. The web view turns it into geometry; nothing here knows about textures.
struct WebDisplayItem {
    enum class Kind : std::uint8_t { Box, Text, Image };
    Kind kind = Kind::Box;
    Rect rect;      // y down from the page top
    Color4B color;  // box fill, or text colour
    float cornerRadius = 0;
    std::string text;  // Text: UTF-8; Image: resolved address
    float fontSize = 0;
    bool bold = false;
    bool underline = false;
    int link = -1;  // index into WebPage::links, or -1
};

struct WebLink {
    std::string href;         // as written in the page (resolved by the web view)
    std::vector<Rect> areas;  // every box the link's content covers
};

struct WebPage {
    float width = 0;
    float height = 0;
    Color4B background{255, 255, 255, 255};
    std::string title;
    std::vector<WebDisplayItem> items;
    std::vector<WebLink> links;
    // The page ran past one of the input bounds and was cut there.
    bool truncated = false;

    // The link whose area contains the point, or -1.
    int linkAt(Vec2 pagePoint) const;
};

// How wide a run of text is. The web view plugs in its font; the default guesses from the
// character classes (wide for CJK, half for the rest), which keeps layout deterministic where
// no font is loaded (fuzzing, tests of the reader).
class WebTextMeasurer {
  public:
    virtual ~WebTextMeasurer() = default;
    virtual float measure(std::string_view utf8, float fontSize, bool bold) const;
    virtual float lineHeight(float fontSize) const { return fontSize * 1.4f; }
};

struct WebLayoutOptions {
    float width = 320;  // page pixels
    float baseFontSize = 16;
    const WebTextMeasurer* measurer = nullptr;  // null: the default guess
    // Natural size of an image by its address as written in the page; nullopt when unknown
    // (the image then takes its width/height attributes, or a small placeholder).
    std::function<std::optional<Size>(const std::string& src)> imageSize;
};

// Input bounds: larger documents are cut, deeper nesting is not descended into, and layout
// stops adding items once the list is this long.
constexpr std::size_t kMaxWebPageBytes = 2u << 20;
constexpr int kMaxWebPageDepth = 96;
constexpr std::size_t kMaxWebPageItems = 20000;

// Parses HTML (any input; malformed markup gets the HTML5 recovery rules) and lays it out.
WebPage layoutWebPage(std::string_view html, const WebLayoutOptions& options);

// CSS-style colour ("#rgb", "#rrggbb", "rgb(r,g,b)", "rgba(r,g,b,a)", the basic names).
std::optional<Color4B> parseWebColor(std::string_view text);

}  // namespace engine
