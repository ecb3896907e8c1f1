/*
 * Turns a percentage into a polygon in the unit square of a sprite's picture and draws that
 * polygon with the sprite's texture. The setters store inputs limited to their ranges, so the
 * geometry code does not check them again. On drawing, visibleShape builds the outline from
 * percentage, type, midpoint, direction and change rate, and draw scales it to the node and maps
 * it to texture coordinates. The progress actions change the percentage over time through
 * setPercentage, which takes effect at the next draw.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * kPi;

// Clockwise angle from "up" of a direction, in [0, 2 pi).
float clockwiseFromUp(Vec2 d) {
    // The arguments are swapped from the usual (y, x), so zero lies on +y and angles grow towards
    // +x: (1, 0) gives pi/2, and (-1, 0) gives -pi/2, which becomes 3 pi/2 below.
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where a ray from m at clockwise angle a leaves the unit square.
Vec2 exitPoint(Vec2 m, float a) {
    Vec2 d{std::sin(a), std::cos(a)};
    // Keeps the nearest side the ray meets. A side the ray runs almost parallel to is skipped,
    // which avoids dividing by nearly zero. From (0.5, 0.5) at angle pi/2 the right side gives t =
    // 0.5 and the point (1, 0.5).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    Vec2 p = m + d * t;
    // Rounding can put the point slightly outside the square, so it is pulled back.
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    // A radial shape has at most 7 points (midpoint, start, four corners, end), hence 5 triangles
    // or 15 indices, so drawing stays within this room.
    vertices_.reserve(8);
    indices_.reserve(18);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken at this moment; without a sprite the node's size becomes Size().
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    // Clamping would let NaN through, so non-finite input is turned into 0 first; that includes
    // positive infinity.
    percentage_ = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // The radial code needs a midpoint inside the square, or its rays and corner angles would not
    // describe the picture's outline.
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

std::vector<Vec2> ProgressTimer::visibleShape() const {
    std::vector<Vec2> shape;
    visibleShape(shape);
    return shape;
}

void ProgressTimer::visibleShape(std::vector<Vec2>& shape) const {
    shape.clear();
    const float alpha = percentage_ / 100.0f;
    if (alpha <= 0) return;
    if (type_ == Type::Bar) {
        Vec2 lo, hi;
        for (int axis = 0; axis < 2; ++axis) {
            float rate = axis == 0 ? barChangeRate_.x : barChangeRate_.y;
            float mid = axis == 0 ? midpoint_.x : midpoint_.y;
            // The share of the axis that is shown. With rate 1, alpha 0.25 and mid 0.5 it is 0.25,
            // giving 0.375 to 0.625; with rate 0 it is 1, the whole axis at any alpha above 0.
            float extent = (1 - rate) + alpha * rate;
            // The bar grows out of the midpoint in proportion to the room on either side.
            float a = mid - extent * mid, b = a + extent;
            (axis == 0 ? lo.x : lo.y) = std::clamp(a, 0.0f, 1.0f);
            (axis == 0 ? hi.x : hi.y) = std::clamp(b, 0.0f, 1.0f);
        }
        shape.assign({{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}});
        return;
    }
    // Radial: computed clockwise; counter-clockwise is the mirror image.
    Vec2 m = reverse_ ? Vec2{1 - midpoint_.x, midpoint_.y} : midpoint_;
    // At 25 percent from the centre the sweep is pi/2, and the points are the centre, (0.5, 1),
    // (1, 1) and (1, 0.5).
    const float sweep = alpha * kTwoPi;
    shape.push_back(m);
    shape.push_back({m.x, 1});
    // The corners are listed clockwise from the top right, so those passed by the sweep are added
    // in fan order.
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (Vec2 c : corners) {
        float a = clockwiseFromUp(c - m);
        // An angle of 0 means the corner is straight above the midpoint, where the start point
        // already stands, or is the midpoint itself.
        if (a > 0 && a < sweep) shape.push_back(c);
    }
    // A full turn ends exactly on the start point, so rounding in sin and cos leaves no gap.
    shape.push_back(alpha >= 1 ? Vec2{m.x, 1} : exitPoint(m, sweep));
    // The midpoint was mirrored before the sweep, so mirroring all points puts it back: 0.3 is
    // computed at 0.7 and returns to 0.3.
    if (reverse_)
        for (Vec2& p : shape) p.x = 1 - p.x;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_) return;
    visibleShape(shape_);
    const std::vector<Vec2>& shape = shape_;
    // Covers 0 percent, where the shape is empty.
    if (shape.size() < 3) return;
    Texture* tex = sprite_->getTexture();
    const Rect& r = sprite_->getTextureRect();
    const Size size = getContentSize();
    const Color3B sc = sprite_->getColor();
    // Multiplies the sprite's own tint and opacity by this node's; 255 on one side leaves the
    // other unchanged.
    const Color4B color{static_cast<std::uint8_t>(sc.r * drawColor_.r / 255),
                        static_cast<std::uint8_t>(sc.g * drawColor_.g / 255),
                        static_cast<std::uint8_t>(sc.b * drawColor_.b / 255),
                        static_cast<std::uint8_t>(sprite_->getOpacity() * drawOpacity_ / 255)};
    const float tw = tex ? static_cast<float>(tex->pixelWidth()) : 1,
                th = tex ? static_cast<float>(tex->pixelHeight()) : 1;
    vertices_.clear();
    for (Vec2 p : shape) {
        Vec2 w = nodeToWorld.apply({p.x * size.width, p.y * size.height});
        float u = tex ? (r.minX() + p.x * r.size.width) / tw : 0;
        // The shape's y grows upwards and v downwards, so y = 1 maps to the top row of the texture
        // rectangle.
        float v = tex ? (r.minY() + (1 - p.y) * r.size.height) / th : 0;
        vertices_.push_back(Vertex{w.x, w.y, u, v, color});
    }
    indices_.clear();
    if (type_ == Type::Bar) {
        indices_ = {0, 1, 2, 0, 2, 3};
    } else {
        // Fan around point 0: n points make n - 2 triangles.
        for (int i = 1; i + 1 < static_cast<int>(shape.size()); ++i) {
            indices_.push_back(0);
            indices_.push_back(i);
            indices_.push_back(i + 1);
        }
    }
    renderer.drawTriangles(tex, sprite_->getBlendMode(), vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = percentage;
    return autoreleased(a);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The starting value is read when the action starts, not when it is created. Other node types
    // are ignored here and in update.
    if (auto* pt = dynamic_cast<ProgressTimer*>(target)) from_ = pt->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* pt = dynamic_cast<ProgressTimer*>(target_))
        pt->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->start_ = from;
    a->to_ = to;
    return autoreleased(a);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // The base call has just set from_ to the timer's current percentage, so this must come after
    // it. Keeping start_ apart lets clone and a restart use the given value.
    from_ = start_;
}

}  // namespace engine
