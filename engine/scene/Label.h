#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/LayoutData.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LabelTextLayout.h"
#include "engine/scene/Node.h"

namespace engine {

class GlyphFace;

// Text in a TrueType font, drawn from the shared glyph cache: changing the text lays out
// quads again from cached glyphs, so a clock or a score that changes every frame costs no
// rasterisation once its characters have been seen.
//
// With dimensions the text wraps at the width (Japanese between any characters, Latin at
// spaces) and is aligned inside the box; without, the label is as large as its text.
class Label : public Node {
  public:
    // fontFile empty: the game's Japanese font. Null when no font can be opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlign hAlign = TextHAlign::Left,
                                TextVAlign vAlign = TextVAlign::Top);
    // A platform font name ("Arial-BoldMT"): on the desktop every name maps to the game's font.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize);

    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize,
              const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Rasterises these characters into the label's faces now, so that a text made of them
    // later (a clock's digits) is shown without new glyphs being drawn and uploaded mid-play.
    void prepareGlyphs(std::string_view characters);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    // An outline of `size` design units around every glyph (0 removes it).
    void enableOutline(const Color4B& color, int size);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlign h, TextVAlign v);
    TextHAlign getHorizontalAlignment() const { return hAlign_; }
    TextVAlign getVerticalAlignment() const { return vAlign_; }
    int getLineCount() const { return layout_.lineCount(); }
    float getLineHeight() const { return lineHeight_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Quads the label draws (fill and outline), for tests and benchmarks.
    int quadCount() const { return static_cast<int>(quads_.size()); }

  private:
    struct GlyphQuad {
        Rect rect;  // node space, design units
        Rect uv;    // 0..1 in the page
        int page = 0;
        bool outline = false;
    };
    void relayout();
    void reserveQuads(std::size_t quads);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 24;
    Size dimensions_;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineSize_ = 0;

    std::shared_ptr<GlyphFace> face_;
    std::shared_ptr<GlyphFace> outlineFace_;
    std::string faceFontFile_;  // what face_ and outlineFace_ were looked up for
    int facePixels_ = 0;
    int faceOutline_ = 0;
    float lineHeight_ = 0;
    TextLayoutResult layout_;
    TextLayoutBuffers layoutBuffers_;
    std::vector<GlyphQuad> quads_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
