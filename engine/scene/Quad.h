#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// Two triangles over the corners bottom-left, bottom-right, top-right, top-left.
inline constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Fills four vertices for a rectangle in node space, mapped to world space. uv is the
// texture rectangle in 0..1 with v growing downwards (row 0 at the top of the picture).
inline void fillQuad(Vertex* out, const AffineTransform& t, const Rect& r, const Rect& uv,
                     Color4B color) {
    const Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    const float us[4] = {uv.minX(), uv.maxX(), uv.maxX(), uv.minX()};
    const float vs[4] = {uv.maxY(), uv.maxY(), uv.minY(), uv.minY()};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = t.apply(corners[i]);
        out[i] = Vertex{p.x, p.y, us[i], vs[i], color};
    }
}

}  // namespace engine
