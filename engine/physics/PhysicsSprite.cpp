/*
 * Keeps a sprite and its Box2D body in step. visit pulls the body's position into the sprite
 * before drawing, and a call to setPosition pushes the new place to the body; syncing_ keeps the
 * first from setting off the second.
 */
#include "engine/physics/PhysicsSprite.h"

#include <box2d/box2d.h>

namespace engine {

namespace {

// A failed init deletes the sprite and gives null; a finished one is autoreleased, so a caller
// that keeps it must retain it.
template <class F>
PhysicsSprite* make(F&& init) {
    auto* s = new PhysicsSprite();
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

PhysicsSprite* PhysicsSprite::create() {
    return make([](PhysicsSprite* s) { return s->init(); });
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](PhysicsSprite* s) {
        SpriteFrame* frame = SpriteFrame::findByName(frameName);
        return frame && s->init(frame);
    });
}

PhysicsSprite* PhysicsSprite::createWithTexture(Texture* texture) {
    return make([&](PhysicsSprite* s) {
        return texture && s->init(texture, Rect(0, 0, static_cast<float>(texture->pixelWidth()),
                                                static_cast<float>(texture->pixelHeight())));
    });
}

void PhysicsSprite::syncFromBody() {
    if (!body_) return;
    const b2Vec2 p = body_->GetPosition();
    syncing_ = true;
    Sprite::setPosition(Vec2(p.x * ptmRatio_, p.y * ptmRatio_));
    // The sign flips because Box2D turns counter-clockwise: a quarter turn of the body shows as
    // -90.
    if (followRotation_) setRotation(-radiansToDegrees(body_->GetAngle()));
    syncing_ = false;
}

void PhysicsSprite::setPosition(const Vec2& position) {
    Sprite::setPosition(position);
    // The body keeps its angle; at ratio 50, x = 100 puts it at 2 metres.
    if (body_ && !syncing_)
        body_->SetTransform(b2Vec2(position.x / ptmRatio_, position.y / ptmRatio_),
                            body_->GetAngle());
}

void PhysicsSprite::visit(Renderer& renderer, const AffineTransform& parentTransform,
                          std::uint8_t parentOpacity, Color3B parentColor) {
    syncFromBody();
    Sprite::visit(renderer, parentTransform, parentOpacity, parentColor);
}

}  // namespace engine
