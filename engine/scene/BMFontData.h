#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One bitmap font as its .fnt text file describes it (info, common, page, char and kerning
// lines). Pixel values are those of the font's page pictures.
struct BMFontChar {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

struct BMFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  // picture file names, relative to the .fnt file
    std::unordered_map<char32_t, BMFontChar> chars;
    std::unordered_map<std::uint64_t, int> kernings;  // (first << 32 | second) -> amount

    const BMFontChar* find(char32_t c) const {
        auto it = chars.find(c);
        return it == chars.end() ? nullptr : &it->second;
    }
    int kerning(char32_t first, char32_t second) const {
        auto it = kernings.find((static_cast<std::uint64_t>(first) << 32) | second);
        return it == kernings.end() ? 0 : it->second;
    }

    // Parses the text form. Lines it does not know are skipped (the format grows by adding
    // line kinds); broken numbers, missing required lines or absurd sizes give nullopt.
    static std::optional<BMFontData> parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
