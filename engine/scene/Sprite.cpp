/*
 * Shows a texture region, or a plain rectangle when there is no texture, as one quad. The setters
 * for texture, rectangle and frame lead to applyPicture, which stores the region in pixels and
 * works out the content size and the quad in design units. Later, draw derives texture coordinates
 * from the region, applies rotation and flipping, and sends four world-space vertices to the
 * renderer. Nothing is drawn until a picture has been applied.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/scene/Quad.h"

namespace engine {

Sprite* Sprite::create() {
    Sprite* s = createAutoreleased<Sprite>();
    // The plain init() leaves the anchor alone, so it is set here; the other two init overloads
    // set it themselves.
    if (s) s->setAnchorPoint({0.5f, 0.5f});
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect{0, 0, static_cast<float>(texture->pixelWidth()),
                                           static_cast<float>(texture->pixelHeight())});
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& pixelRect) {
    if (!texture) return nullptr;
    return createAutoreleased<Sprite>(texture, pixelRect);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return createAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    // An unknown name gives a null frame, and so a null sprite.
    return createWithSpriteFrame(SpriteFrame::findByName(frameName));
}

bool Sprite::init(Texture* texture, const Rect& pixelRect) {
    setAnchorPoint({0.5f, 0.5f});
    applyPicture(texture, pixelRect, {}, pixelRect.size);
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    setAnchorPoint({0.5f, 0.5f});
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // The picture no longer comes from a frame, so getSpriteFrame must stop reporting one.
    frame_.reset();
    if (!texture) {
        texture_.reset();
        // Makes draw skip the sprite. The content size and texture rectangle keep their last
        // values.
        hasPicture_ = false;
        return;
    }
    const Rect full{0, 0, static_cast<float>(texture->pixelWidth()),
                    static_cast<float>(texture->pixelHeight())};
    applyPicture(texture, full, {}, full.size);
}

void Sprite::setTextureRect(const Rect& pixelRect) {
    frame_.reset();
    // Trimming and rotation from an earlier frame are dropped: the offset is zero, the rectangle
    // is its own untrimmed size, and rotated defaults to false.
    applyPicture(texture_.get(), pixelRect, {}, pixelRect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Holds a reference until frame_ takes over, so the frame stays alive while it is being read.
    RefPtr<SpriteFrame> keep(frame);
    applyPicture(frame->getTexture(), frame->getRectInPixels(), frame->getOffsetInPixels(),
                 frame->getOriginalSizeInPixels(), frame->isRotated());
    frame_ = keep;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrame::findByName(frameName));
}

// The rect's size is that of the upright picture, even when rotated. With scale factor 2, original
// 100x80, rect 60x40 and offset (10, 0), the content size is 50x40 and the quad is 30x20 at (15,
// 10).
void Sprite::applyPicture(Texture* texture, const Rect& rect, const Vec2& offset,
                          const Size& original, bool rotated) {
    texture_ = texture;
    rotated_ = rotated;
    rect_ = rect;
    hasPicture_ = true;
    const float csf = Director::getInstance()->getContentScaleFactor();
    // A scale factor of zero or less is treated as 1, which avoids a division by zero.
    const float k = csf > 0 ? 1.0f / csf : 1.0f;
    setContentSize({original.width * k, original.height * k});
    // A trimmed picture sits where it was in the untrimmed one: centred, shifted by offset.
    const float x = ((original.width - rect.size.width) * 0.5f + offset.x) * k;
    const float y = ((original.height - rect.size.height) * 0.5f + offset.y) * k;
    quad_ = Rect{x, y, rect.size.width * k, rect.size.height * k};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!hasPicture_ || drawOpacity_ == 0) return;
    // Texture coordinates of the picture's corners: bottom-left, bottom-right, top-right,
    // top-left (v grows downwards in the texture).
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    if (texture_) {
        const float tw = static_cast<float>(texture_->pixelWidth());
        const float th = static_cast<float>(texture_->pixelHeight());
        // A texture without area would make the divisions below meaningless.
        if (tw <= 0 || th <= 0) return;
        const float u0 = rect_.minX() / tw;
        const float v0 = rect_.minY() / th;
        if (rotated_) {
            // Stored turned a quarter clockwise: the picture's top edge is the region's right.
            const float u1 = (rect_.minX() + rect_.size.height) / tw;
            // Width and height change places in the texture: a 30x50 picture at (10, 20) fills u
            // pixels 10 to 60 and v pixels 20 to 50. Its bottom-left corner lies at the region's
            // top-left.
            const float v1 = (rect_.minY() + rect_.size.width) / th;
            uv[0] = {u0, v0};
            uv[1] = {u0, v1};
            uv[2] = {u1, v1};
            uv[3] = {u1, v0};
        } else {
            const float u1 = rect_.maxX() / tw;
            const float v1 = rect_.maxY() / th;
            uv[0] = {u0, v1};
            uv[1] = {u1, v1};
            uv[2] = {u1, v0};
            uv[3] = {u0, v0};
        }
    }
    // Flipping exchanges texture coordinates and leaves the vertex order alone, so the same
    // indices serve every case.
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    Rect q = quad_;
    // Flipping mirrors the trimmed picture inside the untrimmed area as well.
    const Size cs = getContentSize();
    // With a content width of 50, a quad from 15 to 45 moves to 5 to 35, so an uneven trim margin
    // changes sides too.
    if (flippedX_) q.origin.x = cs.width - q.maxX();
    if (flippedY_) q.origin.y = cs.height - q.maxY();
    const Color4B c{drawColor_.r, drawColor_.g, drawColor_.b, drawOpacity_};
    const Vec2 corners[4] = {
        {q.minX(), q.minY()}, {q.maxX(), q.minY()}, {q.maxX(), q.maxY()}, {q.minX(), q.maxY()}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = nodeToWorld.apply(corners[i]);
        vertices_[i] = Vertex{p.x, p.y, uv[i].x, uv[i].y, c};
    }
    // The indices rely on the corner order used above: bottom-left, bottom-right, top-right,
    // top-left.
    renderer.drawTriangles(texture_.get(), blend_, vertices_, 4, kQuadIndices, 6);
}

}  // namespace engine
