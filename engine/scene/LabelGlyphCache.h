#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One glyph in an atlas page: where its pixels are and how to place them on the pen.
struct CachedGlyph {
    int page = -1;     // -1: nothing to draw (space, missing glyph)
    int x = 0, y = 0;  // pixel rect in the page
    int width = 0, height = 0;
    float left = 0;     // from the pen to the bitmap's left edge, pixels
    float top = 0;      // from the line's top to the bitmap's top edge, pixels
    float advance = 0;  // pixels
};

// Glyph pictures of one TrueType font at one pixel size (and outline thickness), rendered
// once each into shared atlas pages. A label whose text changes looks its glyphs up here and
// only rebuilds quads; SDL_ttf runs only for characters never seen before in this face.
class GlyphFace {
  public:
    GlyphFace(TTF_Font* font, int pixelSize, int outline);
    ~GlyphFace();
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

    const CachedGlyph& glyph(char32_t code);
    float kerning(char32_t a, char32_t b);
    int pixelSize() const { return pixelSize_; }
    int outline() const { return outline_; }
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }

    // The texture of one page, (re)uploaded through `renderer` when glyphs were added since
    // the last upload.
    Texture* pageTexture(int page, Renderer& renderer);
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // How many glyphs were rasterised; lets tests and benchmarks see that cached text is free.
    int rasterizedCount() const { return rasterized_; }
    int uploadCount() const { return uploads_; }

    static constexpr int kPageSize = 512;

  private:
    struct Page {
        std::vector<std::uint8_t> rgba;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool dirty = true;
        RefPtr<Texture> texture;
        const Renderer* owner = nullptr;
    };
    bool place(int w, int h, int& page, int& x, int& y);

    TTF_Font* font_;
    int pixelSize_;
    int outline_;
    float lineHeight_ = 0;
    float ascent_ = 0;
    std::unordered_map<char32_t, CachedGlyph> glyphs_;
    std::vector<Page> pages_;
    int rasterized_ = 0;
    int uploads_ = 0;
};

// All faces, by font file, pixel size and outline. Fonts are opened once per file and size.
class LabelGlyphCache {
  public:
    static LabelGlyphCache& getInstance();

    // Null when the font file cannot be opened. Labels keep the shared face, so clear()
    // never pulls glyphs from under a label that is still on screen.
    GlyphFace* face(const std::string& fontFile, int pixelSize, int outline = 0) {
        return sharedFace(fontFile, pixelSize, outline).get();
    }
    std::shared_ptr<GlyphFace> sharedFace(const std::string& fontFile, int pixelSize,
                                          int outline = 0);

    // The Japanese font used when a label names none: the file set here, else the
    // application's bundled face (its identity's font file, in the asset tree or its fonts/
    // folder), else what fontconfig offers for Japanese.
    void setDefaultFontFile(const std::string& path) { defaultFont_ = path; }
    const std::string& defaultFontFile();

    // Glyphs are rasterised at design size times this, so the L resource set gets sharp text:
    // the director's content scale factor unless set here (0 goes back to the director's).
    void setPixelScale(float s) { pixelScale_ = s > 0 ? s : 0; }
    float pixelScale() const;

    // Drops every face and font (tests; a renderer change).
    void clear();

  private:
    LabelGlyphCache() = default;
    ~LabelGlyphCache();
    struct FontKey {
        std::string file;
        int size;
        int outline;
        bool operator<(const FontKey& o) const {
            return std::tie(file, size, outline) < std::tie(o.file, o.size, o.outline);
        }
    };
    std::map<FontKey, std::shared_ptr<GlyphFace>> faces_;
    std::map<FontKey, bool> failed_;
    std::string defaultFont_;
    float pixelScale_ = 0;
};

// fontconfig's best file for Japanese text (rounded faces preferred); empty when none.
std::string findJapaneseFontFile();

}  // namespace engine
