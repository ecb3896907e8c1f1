/*
 * Shows one picture cut off at a percentage of its width, drawn as a single textured quad. Loading
 * stores the frame and may take the widget's size from it, and setting the percentage only stores
 * a number. The cutting happens in draw(), which works out the quad and its texture coordinates
 * afresh from frame, percentage, direction and size.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Quad.h"
#include "engine/ui/UiPicture.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() {
    return createAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& name, float percent, TextureResType type) {
    LoadingBar* b = create();
    if (b) {
        b->loadTexture(name, type);
        b->setPercent(percent);
    }
    return b;
}

bool LoadingBar::init() {
    return Widget::init();
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    SpriteFrame* f = loadPicture(name, type);
    if (!f) return;
    frame_ = f;
    // A size given through setContentSize() survives a change of picture. Otherwise a picture 200
    // pixels wide at content scale 2 makes the bar 100 units wide.
    if (!customSize_) {
        Director* d = Director::peekInstance();
        float scale = d && d->getContentScaleFactor() > 0 ? d->getContentScaleFactor() : 1.0f;
        const Size& px = f->getRectInPixels().size;
        // The base class is called directly because this class's own setContentSize() would set
        // customSize_, and later pictures would no longer resize the bar.
        Widget::setContentSize({px.width / scale, px.height / scale});
    }
}

void LoadingBar::setPercent(float percent) {
    // std::clamp would let NaN through, so a value that is not finite is dropped and the old
    // percentage stays.
    if (!std::isfinite(percent)) return;
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_ || !frame_->getTexture() || percent_ <= 0) return;
    Texture* tex = frame_->getTexture();
    const Rect& px = frame_->getRectInPixels();
    const float tw = static_cast<float>(tex->pixelWidth()),
                th = static_cast<float>(tex->pixelHeight());
    if (tw <= 0 || th <= 0) return;
    const float f = percent_ / 100.0f;
    const Size& s = getContentSize();
    // The shown part of the picture is cut, not squeezed: the bar's end stays as drawn.
    Rect quad(direction_ == Direction::Left ? 0 : s.width * (1 - f), 0, s.width * f, s.height);
    // With a texture 400 wide, a picture from x 100 to 300 spans u 0.25 to 0.75. At 25 percent,
    // Left keeps 0.25 to 0.375 and Right keeps 0.625 to 0.75.
    float u0 = px.minX() / tw, u1 = px.maxX() / tw;
    if (direction_ == Direction::Left)
        u1 = u0 + (u1 - u0) * f;
    else
        u0 = u1 - (u1 - u0) * f;
    Rect uv(u0, px.minY() / th, u1 - u0, px.size.height / th);
    Color4B c{drawColor_.r, drawColor_.g, drawColor_.b, drawOpacity_};
    fillQuad(vertices_, nodeToWorld, quad, uv, c);
    renderer.drawTriangles(tex, BlendMode::Normal, vertices_, 4, kQuadIndices, 6);
}

}  // namespace engine::ui
