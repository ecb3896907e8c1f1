/*
 * Draws a container's optional background and confines its subtree to its rectangle when clipping
 * is on. visit wraps the incoming renderer in a ClipRenderer, and whatever Widget::visit draws
 * then passes through the cut. Nested clipping layouts chain these wrappers, so the visible area
 * is the overlap of their rectangles.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Quad.h"
#include "engine/ui/ClipRenderer.h"

namespace engine::ui {

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    Widget::init();
    setAnchorPoint({0, 0});
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
    // Replacing the colour keeps an opacity set earlier; without a background it starts opaque.
    std::uint8_t a = background_ ? background_->a : 255;
    background_ = Color4B{color.r, color.g, color.b, a};
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity) {
    if (!background_)
        background_ = Color4B{255, 255, 255, opacity};
    else
        background_->a = opacity;
}

void Layout::setBackGroundColor(const Color4B& color) {
    background_ = color;
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!background_) return;
    const Size& s = getContentSize();
    // drawColor_ and drawOpacity_ scale the stored colour, with 255 as full strength: 200 at 128
    // gives 100.
    Color4B c{static_cast<std::uint8_t>(background_->r * drawColor_.r / 255),
              static_cast<std::uint8_t>(background_->g * drawColor_.g / 255),
              static_cast<std::uint8_t>(background_->b * drawColor_.b / 255),
              static_cast<std::uint8_t>(background_->a * drawOpacity_ / 255)};
    if (c.a == 0) return;
    fillQuad(vertices_, nodeToWorld, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), c);
    renderer.drawTriangles(nullptr, BlendMode::Normal, vertices_, 4, kQuadIndices, 6);
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform,
                   std::uint8_t parentOpacity, Color3B parentColor) {
    if (!clipping_) {
        Widget::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    // Everything below is drawn cut to this container's rectangle.
    const AffineTransform toWorld = parentTransform * getNodeToParentTransform();
    ClipRenderer clipped(renderer, ClipRenderer::worldRect(toWorld, getContentSize()),
                         clipBuffers_);
    // parentTransform goes on unchanged, since toWorld serves only to compute the clip rectangle.
    Widget::visit(clipped, parentTransform, parentOpacity, parentColor);
}

}  // namespace engine::ui
