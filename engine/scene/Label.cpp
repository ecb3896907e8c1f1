/*
 * Lays out TrueType text as quads over glyph pictures shared through LabelGlyphCache. Setters that
 * affect the layout end in relayout(), which picks a fill face and, if needed, an outline face for
 * the current pixel size, measures the text and stores quads in design units. Colours are left out
 * of the layout: draw() applies them to the vertices, so changing one needs no new quads. draw()
 * asks the faces for their textures each time, which uploads glyphs added since the last frame.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/LabelGlyphCache.h"
#include "engine/scene/Quad.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    return createAutoreleased<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

// The font name is ignored; the empty file name makes the cache choose its default font.
Label* Label::createWithSystemFont(const std::string& text, const std::string& /*fontName*/,
                                   float fontSize) {
    return createWithTTF(text, "", fontSize);
}

bool Label::init() {
    return init("", "", 24, Size(), TextHAlign::Left, TextVAlign::Top);
}

// Returns false when no face could be opened, though the settings are stored by then.
bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = std::clamp(fontSize, 1.0f, 512.0f);
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
    return face_ != nullptr;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontSize(float size) {
    // Clamped before the comparison, so asking for 600 on a label already at 512 does no work.
    size = std::clamp(size, 1.0f, 512.0f);
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    face_.reset();  // looked up again, even for the same name (the default font may have changed)
    relayout();
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    // Only the size affects the layout and the choice of face; the colour is read in draw().
    outlineSize_ = std::clamp(size, 0, 16);
    relayout();
}

// A negative size becomes 0, and 0 means that side follows the text.
void Label::setDimensions(float width, float height) {
    dimensions_ = {std::max(0.0f, width), std::max(0.0f, height)};
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::relayout() {
    auto& cache = LabelGlyphCache::getInstance();
    const float ps = cache.pixelScale();
    // Glyphs are rasterised at their size on screen: 24 units at a scale of 1.5 use a 36 pixel
    // face. The metrics are divided by the same scale to get back to units.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize_ * ps)));
    // An outline that was asked for never rounds away: 1 unit at a scale of 0.4 is still 1 pixel.
    const int outlinePx =
        outlineSize_ > 0 ? std::max(1, static_cast<int>(std::lround(outlineSize_ * ps))) : 0;
    // The faces are looked up again only when the font changes: a new text alone reuses them
    // (the lookup resolves the file's path, which costs allocations every time).
    if (!face_ || px != facePixels_ || outlinePx != faceOutline_ || fontFile_ != faceFontFile_) {
        // The fill face has no outline and the outline face has the same pixel size, so one layout
        // serves both.
        face_ = cache.sharedFace(fontFile_, px, 0);
        outlineFace_ = outlinePx > 0 ? cache.sharedFace(fontFile_, px, outlinePx) : nullptr;
        faceFontFile_ = fontFile_;
        facePixels_ = px;
        faceOutline_ = outlinePx;
    }
    quads_.clear();
    // Without a font the label draws nothing but keeps the dimensions it was given.
    if (!face_) {
        layout_.glyphs.clear();
        layout_.lineWidths.clear();
        layout_.width = 0;
        setContentSize(dimensions_);
        return;
    }
    GlyphFace* face = face_.get();
    TextMetrics metrics{[face, ps](char32_t c) { return face->glyph(c).advance / ps; },
                        [face, ps](char32_t a, char32_t b) { return face->kerning(a, b) / ps; }};
    layoutText(text_, metrics, dimensions_.width, hAlign_, layout_, layoutBuffers_);
    lineHeight_ = face->lineHeight() / ps;
    const float textHeight = lineHeight_ * static_cast<float>(std::max(1, layout_.lineCount()));
    const float edge = outlineFace_ ? static_cast<float>(outlineFace_->outline()) / ps : 0.0f;
    // A side without a fixed dimension grows by the outline at both ends: text 100 by 30 with an
    // edge of 2 gives 104 by 34. A fixed dimension is kept as it is.
    Size size{dimensions_.width > 0 ? dimensions_.width : layout_.width + 2 * edge,
              dimensions_.height > 0 ? dimensions_.height : textHeight + 2 * edge};
    float top = size.height - edge;  // node space y of the first line's top (y grows upwards)
    // In a box 100 high with 40 of text, Center puts the first line's top at 70, leaving 30 above
    // and below, and Bottom puts it at 40.
    if (dimensions_.height > 0) {
        if (vAlign_ == TextVAlign::Center)
            top = size.height - (size.height - textHeight) * 0.5f;
        else if (vAlign_ == TextVAlign::Bottom)
            top = textHeight;
    }
    const float left = dimensions_.width > 0 ? 0.0f : edge;
    const float inv = 1.0f / static_cast<float>(GlyphFace::kPageSize);
    // Both passes read the same layout positions, measured with the fill face, so each fill lands
    // on its own outline.
    auto addQuads = [&](const std::shared_ptr<GlyphFace>& f, bool outline) {
        for (const auto& lg : layout_.glyphs) {
            const CachedGlyph& g = f->glyph(lg.code);
            // No picture on any page, as for a space; the layout has already counted its advance.
            if (g.page < 0) continue;
            float lineTop = top - lineHeight_ * static_cast<float>(lg.line);
            float x = left + lg.x + g.left / ps;
            float yTop = lineTop - g.top / ps;
            GlyphQuad q;
            q.rect = Rect(x, yTop - static_cast<float>(g.height) / ps,
                          static_cast<float>(g.width) / ps, static_cast<float>(g.height) / ps);
            q.uv = Rect(static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv,
                        static_cast<float>(g.width) * inv, static_cast<float>(g.height) * inv);
            q.page = g.page;
            q.outline = outline;
            quads_.push_back(q);
        }
    };
    // Room for both passes is made up front so that the vectors do not grow while quads are added.
    reserveQuads(layout_.glyphs.size() * (outlineFace_ ? 2 : 1));
    // Outlines first so that every fill lies over every outline, as one painted shape.
    if (outlineFace_) addQuads(outlineFace_, true);
    addQuads(face_, false);
    setContentSize(size);
}

void Label::reserveQuads(std::size_t quads) {
    const std::size_t room = std::max(kLabelReservedGlyphs * (outlineFace_ ? 2 : 1), quads);
    quads_.reserve(room);
    vertices_.reserve(room * 4);
    indices_.reserve(room * 6);
}

// The returned glyphs are dropped, as glyph() caches them on the way. This fills only the faces in
// use now: after a change of size, font or outline size it has to be called again for the new
// ones.
void Label::prepareGlyphs(std::string_view characters) {
    for (char32_t c : decodeUtf8(characters)) {
        if (face_) face_->glyph(c);
        if (outlineFace_) outlineFace_->glyph(c);
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (quads_.empty()) return;
    // Multiplies by the node's colour and opacity: an alpha of 255 at opacity 128 gives 128.
    auto tint = [&](Color4B c) {
        return Color4B{static_cast<std::uint8_t>(c.r * drawColor_.r / 255),
                       static_cast<std::uint8_t>(c.g * drawColor_.g / 255),
                       static_cast<std::uint8_t>(c.b * drawColor_.b / 255),
                       static_cast<std::uint8_t>(c.a * drawOpacity_ / 255)};
    };
    const Color4B fill = tint(textColor_);
    const Color4B line = tint(outlineColor_);
    // One submission per run of quads on the same page of the same face.
    std::size_t i = 0;
    while (i < quads_.size()) {
        const bool outline = quads_[i].outline;
        const int page = quads_[i].page;
        GlyphFace* face = outline ? outlineFace_.get() : face_.get();
        // Fetched per run and not stored, because a page gets a new texture whenever glyphs have
        // been added to it.
        Texture* tex = face ? face->pageTexture(page, renderer) : nullptr;
        vertices_.clear();
        indices_.clear();
        std::size_t j = i;
        // The outline flag is compared as well as the page, since page 0 of the outline face and
        // page 0 of the fill face are different textures.
        for (; j < quads_.size() && quads_[j].outline == outline && quads_[j].page == page; ++j) {
            int base = static_cast<int>(vertices_.size());
            vertices_.resize(vertices_.size() + 4);
            fillQuad(&vertices_[static_cast<std::size_t>(base)], nodeToWorld, quads_[j].rect,
                     quads_[j].uv, outline ? line : fill);
            for (int k : kQuadIndices) indices_.push_back(base + k);
        }
        if (tex)
            renderer.drawTriangles(tex, BlendMode::Normal, vertices_.data(),
                                   static_cast<int>(vertices_.size()), indices_.data(),
                                   static_cast<int>(indices_.size()));
        i = j;
    }
}

}  // namespace engine
