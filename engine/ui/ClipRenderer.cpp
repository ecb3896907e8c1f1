/*
 * Cuts triangles to an axis-aligned rectangle before handing them to the wrapped renderer.
 * drawTriangles runs each triangle through the four edges in turn, interpolating new corners with
 * lerp, and gathers the surviving polygons in buffers_ as fresh triangles. They go on in a single
 * call with the texture and blend mode unchanged. worldRect supplies callers with a rectangle to
 * clip to.
 */
#include "engine/ui/ClipRenderer.h"

#include <algorithm>
#include <array>

namespace engine::ui {

namespace {

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    // Adding 0.5 before the truncating cast rounds to nearest: 10 to 20 at t = 0.25 gives 12.5,
    // stored as 13.
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::clamp(
            static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f,
            0.0f, 255.0f));
    };
    return {a.x + (b.x - a.x) * t,
            a.y + (b.y - a.y) * t,
            a.u + (b.u - a.u) * t,
            a.v + (b.v - a.v) * t,
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)}};
}

// One edge of the rectangle: which side of it is inside, for Sutherland-Hodgman.
struct Plane {
    int axis;  // 0: x, 1: y
    float value;
    bool keepAbove;
    // Zero or more is inside, so points on the edge stay: for a right edge at 100, x = 130 gives
    // -30.
    float signedDistance(const Vertex& v) const {
        float c = axis == 0 ? v.x : v.y;
        return keepAbove ? c - value : value - c;
    }
};

}  // namespace

// Takes the extremes of all four moved corners, since rotation can make any of them the outermost;
// a box turned by 45 degrees yields a larger rectangle.
Rect ClipRenderer::worldRect(const AffineTransform& t, const Size& size) {
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}),
                             t.apply({size.width, size.height}), t.apply({0, size.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ClipRenderer::drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                                 int vertexCount, const int* indices, int indexCount) {
    const std::array<Plane, 4> planes = {
        Plane{0, clip_.minX(), true}, Plane{0, clip_.maxX(), false}, Plane{1, clip_.minY(), true},
        Plane{1, clip_.maxY(), false}};
    std::vector<Vertex>& outVertices = buffers_.vertices;
    std::vector<int>& outIndices = buffers_.indices;
    // Clearing keeps the capacity for the next call. The input must not point into buffers_, so
    // nested clips need separate buffers.
    outVertices.clear();
    outIndices.clear();
    // A triangle cut by the four edges of a rectangle keeps at most seven corners (each edge
    // adds at most one), so the polygon being cut lives on the stack.
    std::array<Vertex, 8> polyStore, nextStore;
    Vertex* poly = polyStore.data();
    Vertex* next = nextStore.data();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount ||
            ic >= vertexCount)
            continue;
        poly[0] = vertices[ia];
        poly[1] = vertices[ib];
        poly[2] = vertices[ic];
        std::size_t polySize = 3;
        for (const Plane& p : planes) {
            std::size_t nextSize = 0;
            for (std::size_t k = 0; k < polySize; ++k) {
                const Vertex& a = poly[k];
                const Vertex& b = poly[(k + 1) % polySize];
                float da = p.signedDistance(a), db = p.signedDistance(b);
                if (da >= 0) next[nextSize++] = a;
                // The signs differ here, so da - db is never zero. With da = 30 and db = -10 the
                // cut lies at t = 0.75 from a to b.
                if ((da >= 0) != (db >= 0)) next[nextSize++] = lerp(a, b, da / (da - db));
            }
            std::swap(poly, next);
            polySize = nextSize;
            if (polySize < 3) break;
        }
        if (polySize < 3) continue;
        const int base = static_cast<int>(outVertices.size());
        outVertices.insert(outVertices.end(), poly, poly + polySize);
        // A convex polygon splits into a fan from its first corner: five corners give 0-1-2, 0-2-3
        // and 0-3-4, offset by base.
        for (int k = 1; k + 1 < static_cast<int>(polySize); ++k) {
            outIndices.push_back(base);
            outIndices.push_back(base + k);
            outIndices.push_back(base + k + 1);
        }
    }
    if (outIndices.empty()) return;
    inner_.drawTriangles(texture, blend, outVertices.data(), static_cast<int>(outVertices.size()),
                         outIndices.data(), static_cast<int>(outIndices.size()));
}

}  // namespace engine::ui
