#include "engine/scene/Sprite.h"

#include "engine/director/Director.h"
#include "engine/scene/Quad.h"

namespace engine {

Sprite* Sprite::create() {
    Sprite* s = createAutoreleased<Sprite>();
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
    frame_.reset();
    if (!texture) {
        texture_.reset();
        hasPicture_ = false;
        return;
    }
    const Rect full{0, 0, static_cast<float>(texture->pixelWidth()),
                    static_cast<float>(texture->pixelHeight())};
    applyPicture(texture, full, {}, full.size);
}

void Sprite::setTextureRect(const Rect& pixelRect) {
    frame_.reset();
    applyPicture(texture_.get(), pixelRect, {}, pixelRect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);
    applyPicture(frame->getTexture(), frame->getRectInPixels(), frame->getOffsetInPixels(),
                 frame->getOriginalSizeInPixels());
    frame_ = keep;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrame::findByName(frameName));
}

void Sprite::applyPicture(Texture* texture, const Rect& rect, const Vec2& offset,
                          const Size& original) {
    texture_ = texture;
    rect_ = rect;
    hasPicture_ = true;
    const float csf = Director::getInstance()->getContentScaleFactor();
    const float k = csf > 0 ? 1.0f / csf : 1.0f;
    setContentSize({original.width * k, original.height * k});
    // A trimmed picture sits where it was in the untrimmed one: centred, shifted by offset.
    const float x = ((original.width - rect.size.width) * 0.5f + offset.x) * k;
    const float y = ((original.height - rect.size.height) * 0.5f + offset.y) * k;
    quad_ = Rect{x, y, rect.size.width * k, rect.size.height * k};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!hasPicture_ || drawOpacity_ == 0) return;
    Rect uv{0, 0, 1, 1};
    if (texture_) {
        const float tw = static_cast<float>(texture_->pixelWidth());
        const float th = static_cast<float>(texture_->pixelHeight());
        if (tw <= 0 || th <= 0) return;
        uv = Rect{rect_.minX() / tw, rect_.minY() / th, rect_.size.width / tw, rect_.size.height / th};
    }
    if (flippedX_) uv = Rect{uv.maxX(), uv.minY(), -uv.size.width, uv.size.height};
    if (flippedY_) uv = Rect{uv.minX(), uv.maxY(), uv.size.width, -uv.size.height};
    const Color4B c{drawColor_.r, drawColor_.g, drawColor_.b, drawOpacity_};
    Rect q = quad_;
    // Flipping mirrors the trimmed picture inside the untrimmed area as well.
    const Size cs = getContentSize();
    if (flippedX_) q.origin.x = cs.width - q.maxX();
    if (flippedY_) q.origin.y = cs.height - q.maxY();
    fillQuad(vertices_, nodeToWorld, q, uv, c);
    renderer.drawTriangles(texture_.get(), blend_, vertices_, 4, kQuadIndices, 6);
}

}  // namespace engine
