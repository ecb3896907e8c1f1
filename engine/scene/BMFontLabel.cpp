/*
 * Loads bitmap fonts and turns a string into textured quads. BMFont::load parses the .fnt and
 * decodes its page pictures into memory, then shares the result by resolved path; textures are
 * made from those pixels only when a page is drawn. A changed label setting goes through
 * relayout(), which lays out the text, scales the font's pixel metrics to node units and stores
 * one quad per visible glyph. draw() works from the stored quads alone, transforming them and
 * submitting a batch for each run on one page.
 */
#include "engine/scene/BMFontLabel.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Quad.h"

namespace engine {

namespace {
// Built on first use, so a load during static initialisation still finds a constructed map.
std::map<std::string, std::shared_ptr<BMFont>>& fontCache() {
    static std::map<std::string, std::shared_ptr<BMFont>> cache;
    return cache;
}

// The result is always positive because relayout() divides by it.
float contentScale() {
    Director* d = Director::peekInstance();
    float f = d ? d->getContentScaleFactor() : 1.0f;
    return f > 0 ? f : 1.0f;
}
}  // namespace

std::shared_ptr<BMFont> BMFont::load(const std::string& fntFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (path.empty()) return nullptr;
    auto& cache = fontCache();
    // Keyed by the resolved path, so two names that lead to the same file share one font.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto parsed = BMFontData::parse(FileUtils::getInstance()->getStringFromFile(path));
    if (!parsed) return nullptr;
    auto font = std::make_shared<BMFont>();
    font->data_ = std::move(*parsed);
    font->key_ = path;
    // Keeps the trailing slash: "ui/a.fnt" gives "ui/". Without a slash, find_last_of returns
    // npos, npos + 1 wraps to 0 and the folder is empty.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    for (const auto& pageName : font->data_.pages) {
        // Page names are relative to the .fnt; climbing out of its folder is not allowed.
        if (pageName.empty() || pageName.find("..") != std::string::npos || pageName.front() == '/')
            return nullptr;
        SDL_Surface* loaded = IMG_Load((dir + pageName).c_str());
        if (!loaded) return nullptr;
        // The copy below and the texture upload rely on four bytes per pixel in R, G, B, A order,
        // whatever format the picture was stored in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return nullptr;
        Page page;
        page.width = rgba->w;
        page.height = rgba->h;
        page.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        // Copied row by row because a surface's pitch may be larger than width * 4, while
        // page.rgba is tightly packed.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(page.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) +
                            static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        font->pages_.push_back(std::move(page));
    }
    // Stored only after every page has decoded, so the cache never holds a partial font. A failed
    // load leaves no entry and is tried again on the next call.
    cache[path] = font;
    return font;
}

// Drops only the cache's references: a label that holds a font keeps it alive, and the next load
// reads the file anew.
void BMFont::clearCache() {
    fontCache().clear();
}

// Yields 0 for a page that does not exist; relayout() takes that as a reason to skip the glyph and
// so never divides by it.
int BMFont::pageWidth(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size())
               ? pages_[static_cast<std::size_t>(page)].width
               : 0;
}
int BMFont::pageHeight(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size())
               ? pages_[static_cast<std::size_t>(page)].height
               : 0;
}

// The pointer is borrowed, since the page keeps the reference. The pixels stay in memory after the
// upload so that the texture can be made again when a renderer with another texture owner draws
// the font.
Texture* BMFont::pageTexture(int page, Renderer& renderer) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    Page& p = pages_[static_cast<std::size_t>(page)];
    if (!p.texture || p.owner != renderer.textureOwner()) {
        p.texture = renderer.createTexture(p.width, p.height, p.rgba.data(),
                                           key_ + "#" + std::to_string(page));
        p.owner = renderer.textureOwner();
    }
    return p.texture.get();
}

BMFontLabel* BMFontLabel::create(const std::string& text, const std::string& fntFile,
                                 TextHAlign align, float maxLineWidth) {
    return createAutoreleased<BMFontLabel>(text, fntFile, align, maxLineWidth);
}

bool BMFontLabel::init() {
    return init("", "", TextHAlign::Left, 0);
}

// Succeeds even when the font fails to load; the label then has no quads and an empty size until
// setFntFile() finds a font.
bool BMFontLabel::init(const std::string& text, const std::string& fntFile, TextHAlign align,
                       float maxLineWidth) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    text_ = text;
    align_ = align;
    maxLineWidth_ = maxLineWidth;
    if (!fntFile.empty())
        setFntFile(fntFile);
    else
        relayout();
    return true;
}

// A failed load replaces the previous font with null, so the old text disappears as well.
bool BMFontLabel::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    font_ = BMFont::load(fntFile);
    relayout();
    return font_ != nullptr;
}

void BMFontLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void BMFontLabel::setAlignment(TextHAlign align) {
    align_ = align;
    relayout();
}

void BMFontLabel::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    relayout();
}

// Rebuilds the quads and the content size from the current text, font, alignment and width. It
// must run after a change to any of them, as draw() does not check.
void BMFontLabel::relayout() {
    quads_.clear();
    if (!font_) {
        layout_.glyphs.clear();
        layout_.lineWidths.clear();
        layout_.width = 0;
        setContentSize({});
        return;
    }
    const BMFontData& d = font_->data();
    // Font pixels to node units: at a content scale of 2, an xadvance of 20 becomes 10.
    const float s = 1.0f / contentScale();
    TextMetrics metrics{
        [&d, s](char32_t c) {
            const BMFontChar* ch = d.find(c);
            return ch ? static_cast<float>(ch->xadvance) * s : 0.0f;
        },
        [&d, s](char32_t a, char32_t b) { return static_cast<float>(d.kerning(a, b)) * s; }};
    layoutText(text_, metrics, maxLineWidth_, align_, layout_, layoutBuffers_);
    reserveQuads(layout_.glyphs.size());
    const float lineHeight = static_cast<float>(d.lineHeight) * s;
    // Empty text still counts as one line, so the label keeps a line's height.
    const float height = lineHeight * static_cast<float>(std::max(1, layout_.lineCount()));
    for (const auto& lg : layout_.glyphs) {
        const BMFontChar* ch = d.find(lg.code);
        // A space usually has an advance but no picture: it has already moved the pen in the
        // layout and needs no quad.
        if (!ch || ch->width == 0 || ch->height == 0) continue;
        float pw = static_cast<float>(font_->pageWidth(ch->page));
        float ph = static_cast<float>(font_->pageHeight(ch->page));
        if (pw <= 0 || ph <= 0) continue;
        float lineTop = height - lineHeight * static_cast<float>(lg.line);
        float yTop = lineTop - static_cast<float>(ch->yoffset) * s;
        float h = static_cast<float>(ch->height) * s;
        GlyphQuad q;
        q.rect = Rect(lg.x + static_cast<float>(ch->xoffset) * s, yTop - h,
                      static_cast<float>(ch->width) * s, h);
        // Page pixels to 0..1: a glyph at x = 64 on a page 256 wide starts at u = 0.25.
        q.uv = Rect(static_cast<float>(ch->x) / pw, static_cast<float>(ch->y) / ph,
                    static_cast<float>(ch->width) / pw, static_cast<float>(ch->height) / ph);
        q.page = ch->page;
        quads_.push_back(q);
    }
    setContentSize({layout_.width, height});
}

// Four vertices and six indices per quad. reserve() never shrinks, so going back to a shorter text
// keeps the memory.
void BMFontLabel::reserveQuads(std::size_t glyphs) {
    const std::size_t room = std::max(kLabelReservedGlyphs, glyphs);
    quads_.reserve(room);
    vertices_.reserve(room * 4);
    indices_.reserve(room * 6);
}

void BMFontLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (quads_.empty() || !font_) return;
    const Color4B color{drawColor_.r, drawColor_.g, drawColor_.b, drawOpacity_};
    std::size_t i = 0;
    while (i < quads_.size()) {
        const int page = quads_[i].page;
        vertices_.clear();
        indices_.clear();
        std::size_t j = i;
        // Only neighbouring quads are merged, which keeps their order: pages 0, 0, 1, 0 make three
        // submissions. Indices start from 0 again in each run because the vertices were cleared.
        for (; j < quads_.size() && quads_[j].page == page; ++j) {
            int base = static_cast<int>(vertices_.size());
            vertices_.resize(vertices_.size() + 4);
            fillQuad(&vertices_[static_cast<std::size_t>(base)], nodeToWorld, quads_[j].rect,
                     quads_[j].uv, color);
            for (int k : kQuadIndices) indices_.push_back(base + k);
        }
        if (Texture* tex = font_->pageTexture(page, renderer))
            renderer.drawTriangles(tex, BlendMode::Normal, vertices_.data(),
                                   static_cast<int>(vertices_.size()), indices_.data(),
                                   static_cast<int>(indices_.size()));
        i = j;
    }
}

}  // namespace engine
