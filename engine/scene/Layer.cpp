/*
 * Sets up window-sized container nodes and a variant that paints its rectangle in one colour. The
 * colour is split into the node's colour and opacity, so both combine with the parents' values
 * during Node::visit. That pass leaves the results in drawColor_ and drawOpacity_, which draw then
 * reads.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Quad.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return createAutoreleased<LayerColor>(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

// Starts fully transparent, so nothing is drawn until an opacity is set.
bool LayerColor::init() {
    const Size win = Director::getInstance()->getWinSize();
    return init(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // Must come before setContentSize, since it sets the window's size, which the given size then
    // replaces.
    Layer::init();
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (drawOpacity_ == 0) return;  // a clear layer only catches touches
    const Size size = getContentSize();
    const Color4B c{drawColor_.r, drawColor_.g, drawColor_.b, drawOpacity_};
    // The corners go through nodeToWorld here, so the vertices are already in world space when
    // they reach the renderer.
    fillQuad(vertices_, nodeToWorld, Rect{0, 0, size.width, size.height}, Rect{0, 0, 1, 1}, c);
    renderer.drawTriangles(nullptr, BlendMode::Normal, vertices_, 4, kQuadIndices, 6);
}

}  // namespace engine
