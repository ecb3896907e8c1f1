#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// A backend without pixels for fast headless runs and tests. It keeps the bookkeeping of a
// real backend: consecutive submissions with the same texture and blend mode count as one
// draw call.
class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(int maxTextureSize = 4096) : maxTextureSize_(maxTextureSize) {}

    RefPtr<Texture> createTexture(int width, int height, const std::uint8_t* rgba,
                                  const std::string& key) override;
    void setViewport(int frameWidth, int frameHeight,
                     const AffineTransform& designToPixels) override;
    void beginFrame(Color4B clear) override;
    void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void endFrame() override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        return false;
    }
    int maxTextureSize() const override { return maxTextureSize_; }
    const char* name() const override { return "null"; }

    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    const AffineTransform& designToPixels() const { return designToPixels_; }

  private:
    int maxTextureSize_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    AffineTransform designToPixels_;
    bool batchOpen_ = false;
    Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
};

}  // namespace engine
