/*
 * Rasterises glyphs once per font file, pixel size and outline, and packs them into texture pages
 * that labels share. LabelGlyphCache finds or opens a GlyphFace for such a key and also remembers
 * the keys that failed. A face answers glyph() from its map or renders the character, crops it and
 * copies it into a page, which it marks dirty. pageTexture() uploads a dirty page when it is next
 * drawn, so many new glyphs cost one upload. When no font file is named, the default comes from
 * the application's bundled font or, failing that, from a fontconfig search for Japanese.
 */
#include "engine/scene/LabelGlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/AppIdentity.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"

namespace engine {

// Takes ownership of the font, which the destructor closes.
GlyphFace::GlyphFace(TTF_Font* font, int pixelSize, int outline)
    : font_(font), pixelSize_(pixelSize), outline_(outline) {
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(font_));
    ascent_ = static_cast<float>(TTF_FontAscent(font_));
}

GlyphFace::~GlyphFace() {
    TTF_CloseFont(font_);
}

// Packs glyphs from left to right on shelves stacked down the last page; earlier pages are not
// searched for gaps. A 20 by 30 glyph takes a 22 by 32 cell, and x, y point at the glyph inside
// its gap.
bool GlyphFace::place(int w, int h, int& page, int& x, int& y) {
    constexpr int kGap = 1;  // keeps neighbours from bleeding in under linear filtering
    // Refused before a page is added, because even an empty one could not hold it.
    if (w + 2 * kGap > kPageSize || h + 2 * kGap > kPageSize) return false;
    // If the last page is full, the first attempt adds a fresh one and the second places the glyph
    // there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = pages_.back();
            if (p.shelfX + w + 2 * kGap > kPageSize) {
                // The next shelf starts below the tallest cell of this one, so no two shelves
                // overlap.
                p.shelfY += p.shelfHeight;
                p.shelfX = 0;
                p.shelfHeight = 0;
            }
            if (p.shelfY + h + 2 * kGap <= kPageSize) {
                page = static_cast<int>(pages_.size()) - 1;
                x = p.shelfX + kGap;
                y = p.shelfY + kGap;
                p.shelfX += w + 2 * kGap;
                p.shelfHeight = std::max(p.shelfHeight, h + 2 * kGap);
                return true;
            }
        }
        Page fresh;
        // Filled with zeros, so the gaps between glyphs are fully transparent.
        fresh.rgba.assign(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
        pages_.push_back(std::move(fresh));
    }
    return false;
}

// Returns the cached glyph, rendering it on first request. The entry is stored whatever the
// outcome, so a character that cannot be rendered is not tried again. Advance and offsets are in
// pixels; Label divides them by the pixel scale.
const CachedGlyph& GlyphFace::glyph(char32_t code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second;
    CachedGlyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(code), &minx, &maxx, &miny, &maxy,
                           &advance) == 0)
        g.advance = static_cast<float>(advance);
    ++rasterized_;
    // The rendered surface puts the pen at x = 0 and the line's top at y = 0; cropping it to
    // its inked pixels gives the bitmap and its offsets without trusting per-font metrics.
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(code), SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (rgba) {
        SDL_LockSurface(rgba);
        const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
        // The bounds start inverted, so a surface without ink leaves x1 at -1, below x0, and the
        // glyph gets no place on a page.
        int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
        for (int y = 0; y < rgba->h; ++y) {
            const std::uint8_t* row = px + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                // Byte 3 is alpha in the RGBA32 layout; any coverage at all counts as ink, which
                // keeps the soft edges.
                if (row[x * 4 + 3] != 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        int page = -1, ax = 0, ay = 0;
        if (x1 >= x0 && place(x1 - x0 + 1, y1 - y0 + 1, page, ax, ay)) {
            g.page = page;
            g.x = ax;
            g.y = ay;
            g.width = x1 - x0 + 1;
            g.height = y1 - y0 + 1;
            // The outline widens the rendered surface, so its offset is taken off again: ink at
            // column 0 with an outline of 2 gives left = -2. The outline glyph then surrounds the
            // fill glyph drawn at the same pen position.
            g.left = static_cast<float>(x0 - outline_);
            g.top = static_cast<float>(y0 - outline_);
            Page& p = pages_[static_cast<std::size_t>(page)];
            for (int y = 0; y < g.height; ++y) {
                const std::uint8_t* src =
                    px + static_cast<std::ptrdiff_t>(y0 + y) * rgba->pitch + x0 * 4;
                // Page rows are packed, kPageSize * 4 bytes each, while the source rows follow the
                // surface's pitch.
                std::uint8_t* dst =
                    p.rgba.data() + (static_cast<std::size_t>(ay + y) * kPageSize + ax) * 4;
                for (int x = 0; x < g.width; ++x) {
                    // White ink with the glyph's coverage: the label's colour comes from the
                    // vertex colour, so one picture serves every colour.
                    dst[x * 4 + 0] = 255;
                    dst[x * 4 + 1] = 255;
                    dst[x * 4 + 2] = 255;
                    dst[x * 4 + 3] = src[x * 4 + 3];
                }
            }
            // Makes pageTexture() upload the page again, even if it already has a texture.
            p.dirty = true;
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return glyphs_.emplace(code, g).first->second;
}

float GlyphFace::kerning(char32_t a, char32_t b) {
    return static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(a), static_cast<Uint32>(b)));
}

// Uploads the whole page if it has changed, has no texture yet or was last uploaded for another
// texture owner. The returned pointer is borrowed from the page and may be replaced by a later
// upload, so it should be fetched for each draw.
Texture* GlyphFace::pageTexture(int page, Renderer& renderer) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    Page& p = pages_[static_cast<std::size_t>(page)];
    if (p.dirty || !p.texture || p.owner != renderer.textureOwner()) {
        // The upload counter gives each upload a key of its own, even for the same page of the
        // same face.
        std::string key = "glyphs:" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ":" +
                          std::to_string(page) + ":" + std::to_string(uploads_);
        p.texture = renderer.createTexture(kPageSize, kPageSize, p.rgba.data(), key);
        p.owner = renderer.textureOwner();
        p.dirty = false;
        ++uploads_;
    }
    return p.texture.get();
}

LabelGlyphCache& LabelGlyphCache::getInstance() {
    static LabelGlyphCache cache;
    return cache;
}

LabelGlyphCache::~LabelGlyphCache() {
    clear();
}

// Forgets failures too, so a font that could not be opened gets another try. Faces still held by
// labels live on until those labels release them.
void LabelGlyphCache::clear() {
    faces_.clear();
    failed_.clear();
}

// Returns the one face for this file, size and outline, or null if it cannot be opened. A failure
// is remembered until clear(), so a label with a missing font does not go back to the disk on
// every layout.
std::shared_ptr<GlyphFace> LabelGlyphCache::sharedFace(const std::string& fontFileIn, int pixelSize,
                                                       int outline) {
    // Font names from layouts are file names found through the search paths (fonts/).
    std::string resolved = fontFileIn.empty()
                               ? std::string()
                               : FileUtils::getInstance()->fullPathForFilename(fontFileIn);
    // A name the search paths do not know is handed to SDL_ttf unchanged, as a plain path.
    const std::string& fontFile =
        fontFileIn.empty() ? defaultFontFile() : (resolved.empty() ? fontFileIn : resolved);
    // Clamped before the key is built, so requests that end up at the same limits share a face.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    outline = std::clamp(outline, 0, 64);
    FontKey key{fontFile, pixelSize, outline};
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    if (failed_.count(key)) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        failed_[key] = true;
        return nullptr;
    }
    TTF_Font* font = fontFile.empty() ? nullptr : TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!font) {
        failed_[key] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    // Set before the face is built, since its constructor reads the line metrics from the font.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    auto face = std::make_shared<GlyphFace>(font, pixelSize, outline);
    faces_.emplace(key, face);
    return face;
}

// A positive pixelScale_ takes precedence over the director's scale factor. The result is always
// positive, as labels divide by it.
float LabelGlyphCache::pixelScale() const {
    if (pixelScale_ > 0) return pixelScale_;
    Director* d = Director::peekInstance();
    float f = d ? d->getContentScaleFactor() : 1.0f;
    return f > 0 ? f : 1.0f;
}

// The first path found is kept for later calls; while nothing is found, each call searches again.
const std::string& LabelGlyphCache::defaultFontFile() {
    // The asset tree carries the application's own face; fontconfig is the fallback for runs
    // without an asset tree (tools, tests).
    const std::string& bundled = appIdentity().fontFile;
    if (defaultFont_.empty() && !bundled.empty()) {
        defaultFont_ = FileUtils::getInstance()->fullPathForFilename(bundled);
        if (defaultFont_.empty())
            defaultFont_ = FileUtils::getInstance()->fullPathForFilename("fonts/" + bundled);
    }
    if (defaultFont_.empty()) defaultFont_ = findJapaneseFontFile();
    return defaultFont_;
}

// Returns an empty string when no installed font qualifies.
std::string findJapaneseFontFile() {
    std::string result;
    // A private configuration, destroyed when done: the process keeps no fontconfig state.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return result;
    // A rounded family first (the game's look), then anything that covers Japanese.
    for (const char* pattern : {"MotoyaLMaru:lang=ja", ":lang=ja"}) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
        if (!pat) continue;
        // Both substitutions have to be applied before FcFontMatch, which expects a completed
        // pattern.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pat, &res);
        if (match) {
            FcChar8* file = nullptr;
            FcLangSet* langs = nullptr;
            // FcFontMatch returns the closest font even if it lacks the requested language, so
            // Japanese coverage is checked on the match itself.
            bool japanese =
                FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
            if (japanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
                std::filesystem::exists(reinterpret_cast<const char*>(file)))
                result = reinterpret_cast<const char*>(file);
            // The file string belongs to the match, so it is copied into the result before this
            // call.
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
        if (!result.empty()) break;
    }
    FcConfigDestroy(config);
    return result;
}

}  // namespace engine
