#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine::ui {

// Passes drawing on to another renderer, cut to a rectangle of the design space: triangles
// inside go through untouched, triangles across the edge are cut (positions, texture
// coordinates and colours interpolated), triangles outside are dropped. Clipping containers
// (a list view) draw their children through one, so rows scrolled half out of the list show
// only their inside half, on any backend.
class ClipRenderer : public Renderer {
  public:
    // Where the cut triangles are gathered before they go on. A container that clips every
    // frame keeps one, so that drawing through it allocates only while the buffers first grow.
    struct Buffers {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    ClipRenderer(Renderer& inner, const Rect& clip)
        : inner_(inner), clip_(clip), buffers_(ownBuffers_) {}
    ClipRenderer(Renderer& inner, const Rect& clip, Buffers& buffers)
        : inner_(inner), clip_(clip), buffers_(buffers) {}

    RefPtr<Texture> createTexture(int width, int height, const std::uint8_t* rgba,
                                  const std::string& key) override {
        return inner_.createTexture(width, height, rgba, key);
    }
    void setViewport(int frameWidth, int frameHeight,
                     const AffineTransform& designToPixels) override {
        inner_.setViewport(frameWidth, frameHeight, designToPixels);
    }
    void beginFrame(Color4B clear) override {}
    void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void endFrame() override {}
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        return inner_.readPixels(rgba, width, height);
    }
    int maxTextureSize() const override { return inner_.maxTextureSize(); }
    const char* name() const override { return inner_.name(); }
    const Renderer* textureOwner() const override { return inner_.textureOwner(); }

    // The rectangle in design space that a node's content box covers (axis-aligned hull).
    static Rect worldRect(const AffineTransform& nodeToWorld, const Size& size);

  private:
    Renderer& inner_;
    Rect clip_;
    Buffers ownBuffers_;
    Buffers& buffers_;
};

}  // namespace engine::ui
