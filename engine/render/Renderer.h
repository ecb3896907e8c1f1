#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

enum class BlendMode : std::uint8_t {
    Normal,    // premultiplied-free "source over": src*alpha + dst*(1-alpha)
    Additive,  // src*alpha + dst
};

// One vertex as the scene graph hands it to a backend: position in design units (the
// director's projection maps them to pixels), texture coordinate in 0..1, colour with the
// node's cascaded opacity already applied.
struct Vertex {
    float x, y;
    float u, v;
    Color4B color;
};

// A texture owned by one backend. Nodes hold it by reference; the pixels live in the
// backend (an SDL_Texture, or nothing at all for the null backend).
class Texture : public Ref {
  public:
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& key() const { return key_; }

  protected:
    Texture(int w, int h, std::string key) : width_(w), height_(h), key_(std::move(key)) {}

  private:
    int width_;
    int height_;
    std::string key_;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
};

// What the scene graph draws through. Geometry arrives in draw order; a backend merges
// consecutive submissions with the same texture and blend mode into one draw call.
// A null texture means solid colour (LayerColor, DrawNode).
class Renderer {
  public:
    virtual ~Renderer() = default;

    // Creates a texture from tightly packed RGBA8 pixels (row 0 at the top).
    virtual RefPtr<Texture> createTexture(int width, int height, const std::uint8_t* rgba,
                                          const std::string& key) = 0;

    // Frame size in pixels and the mapping from design units to pixels (set by the director
    // from the resolution policy). Design y grows upwards, pixel y downwards.
    virtual void setViewport(int frameWidth, int frameHeight,
                             const AffineTransform& designToPixels) = 0;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                               int vertexCount, const int* indices, int indexCount) = 0;
    // Sends what is still batched and presents the frame.
    virtual void endFrame() = 0;

    // Reads the last finished frame as RGBA8 (row 0 at the top). False when the backend has
    // no pixels (null backend).
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    virtual int maxTextureSize() const = 0;
    virtual const char* name() const = 0;
    // The renderer that makes the textures drawn through this one: itself, or for a renderer
    // that passes drawing on, the one behind it. Caches of uploaded pictures compare this,
    // not the renderer they were handed, to tell whether their texture is still usable.
    virtual const Renderer* textureOwner() const { return this; }
    const RenderStats& lastFrameStats() const { return lastStats_; }

  protected:
    RenderStats stats_;
    RenderStats lastStats_;
};

}  // namespace engine
