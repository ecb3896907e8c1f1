#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Solid shapes built from triangles in the node's own coordinates: thick segments with
// round ends, polygons with a fill and a border, dots and rectangles. The shapes stay until
// clear(); drawing reuses its buffers, so a shape list redrawn every frame costs no memory.
class DrawNode : public Node {
  public:
    static DrawNode* create();

    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Fills the (convex) polygon and strokes its outline borderWidth wide.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void clear();

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    std::size_t vertexCount() const { return vertices_.size(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    int addVertex(const Vec2& p, Color4B c);
    void addTriangle(int a, int b, int c);
    void addFan(const Vec2& centre, float radius, float fromAngle, float toAngle, int segments,
                Color4B c);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vertex> world_;  // scratch, kept between frames
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
