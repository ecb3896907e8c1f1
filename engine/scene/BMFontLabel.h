#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/BMFontData.h"
#include "engine/scene/LabelTextLayout.h"
#include "engine/scene/Node.h"

namespace engine {

// A loaded bitmap font: the .fnt data and its page pictures, uploaded to whichever renderer
// draws them. Fonts are shared by file and kept for the program's life (a handful of small
// pages).
class BMFont {
  public:
    // Resolves `fntFile` through the search paths; null when the file or a page is missing or
    // malformed.
    static std::shared_ptr<BMFont> load(const std::string& fntFile);
    static void clearCache();

    const BMFontData& data() const { return data_; }
    Texture* pageTexture(int page, Renderer& renderer);
    int pageWidth(int page) const;
    int pageHeight(int page) const;

  private:
    struct Page {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        RefPtr<Texture> texture;
        const Renderer* owner = nullptr;
    };
    BMFontData data_;
    std::string key_;
    std::vector<Page> pages_;
};

// Text in a bitmap font. Sizes come from the .fnt (pixels of the resource set divided by the
// content scale factor): the width of a line is the sum of its characters' advances and
// kernings.
class BMFontLabel : public Node {
  public:
    static BMFontLabel* create(const std::string& text, const std::string& fntFile,
                               TextHAlign align = TextHAlign::Left, float maxLineWidth = 0);

    bool init() override;
    bool init(const std::string& text, const std::string& fntFile, TextHAlign align,
              float maxLineWidth);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setAlignment(TextHAlign align);
    void setMaxLineWidth(float width);
    int getLineCount() const { return layout_.lineCount(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    int quadCount() const { return static_cast<int>(quads_.size()); }

  private:
    struct GlyphQuad {
        Rect rect;
        Rect uv;
        int page = 0;
    };
    void relayout();
    void reserveQuads(std::size_t glyphs);

    std::string text_;
    std::string fntFile_;
    TextHAlign align_ = TextHAlign::Left;
    float maxLineWidth_ = 0;
    std::shared_ptr<BMFont> font_;
    TextLayoutResult layout_;
    TextLayoutBuffers layoutBuffers_;
    std::vector<GlyphQuad> quads_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
