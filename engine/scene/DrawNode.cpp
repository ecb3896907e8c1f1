/*
 * Collects coloured triangles in node space and submits them in one untextured call. The shape
 * methods reduce their outlines to addVertex(), addTriangle() and addFan(), which append to a
 * shared vertex and index list. draw() leaves that list untouched and writes transformed, tinted
 * copies to a scratch buffer, so shapes survive from frame to frame until clear().
 */
#include "engine/scene/DrawNode.h"

#include <cmath>

namespace engine {

namespace {
// About one edge per 4 design units of circumference: small dots stay cheap, large ones round.
int circleSegments(float radius) {
    // A radius of 10 gives 15.7, rounded up to 16; a radius of 30 gives 48; a radius of 50 gives
    // 79, cut to 64.
    const int n = static_cast<int>(std::ceil(2 * kPi * radius / 4));
    return n < 16 ? 16 : (n > 64 ? 64 : n);
}
}  // namespace

DrawNode* DrawNode::create() {
    return createAutoreleased<DrawNode>();
}

// Returns the new vertex's index for addTriangle(). Indices count from the start of the whole
// list, so they stay valid as shapes are added, until clear().
int DrawNode::addVertex(const Vec2& p, Color4B c) {
    vertices_.push_back(Vertex{p.x, p.y, 0, 0, c});
    return static_cast<int>(vertices_.size()) - 1;
}

void DrawNode::addTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Angles are in radians. The fan adds segments + 2 vertices and one triangle per segment, each
// sharing the centre and the previous rim point.
void DrawNode::addFan(const Vec2& centre, float radius, float fromAngle, float toAngle,
                      int segments, Color4B c) {
    const int mid = addVertex(centre, c);
    int prev = addVertex(centre + Vec2{std::cos(fromAngle), std::sin(fromAngle)} * radius, c);
    for (int i = 1; i <= segments; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / segments;
        const int next = addVertex(centre + Vec2{std::cos(a), std::sin(a)} * radius, c);
        addTriangle(mid, prev, next);
        prev = next;
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    const Color4B c = color.toBytes();
    const Vec2 d = to - from;
    const float len = d.length();
    // A segment of zero length has no direction: the angle falls back to 0 and the body is skipped
    // to avoid dividing by zero. The two half circles still form a full dot.
    const float angle = len > 0 ? std::atan2(d.y, d.x) : 0.0f;
    if (len > 0) {
        // The direction turned by 90 degrees and scaled to the radius, so the body is 2 * radius
        // wide.
        const Vec2 n = Vec2{-d.y, d.x} / len * radius;
        const int a = addVertex(from + n, c);
        const int b = addVertex(from - n, c);
        const int e = addVertex(to - n, c);
        const int f = addVertex(to + n, c);
        addTriangle(a, b, e);
        addTriangle(a, e, f);
    }
    // Round ends: half circles facing away from the segment.
    addFan(from, radius, angle + kPi / 2, angle + 3 * kPi / 2, circleSegments(radius) / 2, c);
    addFan(to, radius, angle - kPi / 2, angle + kPi / 2, circleSegments(radius) / 2, c);
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!points || count < 3) return;
    if (fill.a > 0) {
        const Color4B c = fill.toBytes();
        // Fans out from points[0] into count - 2 triangles, which covers the shape correctly only
        // if it is convex.
        const int first = addVertex(points[0], c);
        int prev = addVertex(points[1], c);
        for (int i = 2; i < count; ++i) {
            const int next = addVertex(points[i], c);
            addTriangle(first, prev, next);
            prev = next;
        }
    }
    if (borderWidth > 0 && border.a > 0) {
        for (int i = 0; i < count; ++i) {
            // The stroke is centred on the edge: a width of 4 reaches 2 units to either side. The
            // modulo joins the last point to the first.
            drawSegment(points[i], points[(i + 1) % count], borderWidth / 2, border);
        }
    }
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius <= 0) return;
    addFan(position, radius, 0, 2 * kPi, circleSegments(radius), color.toBytes());
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {
        origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(corners, 4, color, 0, color);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    const Color4B k = color.toBytes();
    addTriangle(addVertex(a, k), addVertex(b, k), addVertex(c, k));
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (indices_.empty() || drawOpacity_ == 0) return;
    world_.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        const Vec2 p = nodeToWorld.apply({v.x, v.y});
        Color4B c = v.color;
        // Scales each channel by the node's: 200 under 128 gives 25600 / 255, cut to 100, and 255
        // changes nothing.
        c.r = static_cast<std::uint8_t>(unsigned(c.r) * drawColor_.r / 255);
        c.g = static_cast<std::uint8_t>(unsigned(c.g) * drawColor_.g / 255);
        c.b = static_cast<std::uint8_t>(unsigned(c.b) * drawColor_.b / 255);
        c.a = static_cast<std::uint8_t>(unsigned(c.a) * drawOpacity_ / 255);
        world_[i] = Vertex{p.x, p.y, 0, 0, c};
    }
    renderer.drawTriangles(nullptr, blend_, world_.data(), static_cast<int>(world_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace engine
