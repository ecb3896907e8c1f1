#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen container; like a scene it ignores its anchor point.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour (its alpha is the layer's opacity).
class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool init(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    Vertex vertices_[4] = {};
};

}  // namespace engine
