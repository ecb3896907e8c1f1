#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class b2Body;

namespace engine {

// A sprite that follows a Box2D body: before each draw it takes the body's position (metres
// times the points-per-metre ratio, in the parent's space) and angle (counter-clockwise
// radians, shown as clockwise degrees). Setting the sprite's position or rotation moves the
// body instead. The body stays owned by its world; the sprite only points at it.
class PhysicsSprite : public Sprite {
  public:
    static PhysicsSprite* create();
    static PhysicsSprite* createWithSpriteFrameName(const std::string& frameName);
    static PhysicsSprite* createWithTexture(Texture* texture);

    void setB2Body(b2Body* body) { body_ = body; }
    b2Body* getB2Body() const { return body_; }
    void setPTMRatio(float pointsPerMetre) { ptmRatio_ = pointsPerMetre > 0 ? pointsPerMetre : 1; }
    float getPTMRatio() const { return ptmRatio_; }

    // Takes position and rotation from the body now (draw does it by itself).
    void syncFromBody();

    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    void setRotationFromBody(bool follow) { followRotation_ = follow; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity, Color3B parentColor) override;

  private:
    b2Body* body_ = nullptr;
    float ptmRatio_ = 1;
    bool followRotation_ = true;
    bool syncing_ = false;
};

}  // namespace engine
