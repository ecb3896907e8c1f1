#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Shows part of a sprite's picture by a percentage: a pie that grows clockwise from
// 12 o'clock around the midpoint (Radial), or a bar that grows from the midpoint along the
// axes whose change rate is 1 (Bar). The node has the sprite's size and is centred on its
// position (anchor 0.5, 0.5).
class ProgressTimer : public Node {
  public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool init() override { return initWithSprite(nullptr); }
    bool init(Sprite* sprite) { return initWithSprite(sprite); }
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    // Radial only: grow counter-clockwise instead.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    // In 0..1 of the picture: the pie's centre, or the point a bar grows out from (0 on an
    // axis grows from that side, 0.5 from the middle).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar only: 1 on an axis lets the bar grow along it, 0 shows that axis whole.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The visible part as a triangle fan (Radial: centre first) or a quad (Bar), in 0..1 of
    // the picture with y upwards. Empty at 0 percent.
    std::vector<Vec2> visibleShape() const;
    // The same into `shape`, whose room is reused: drawing every frame allocates nothing.
    void visibleShape(std::vector<Vec2>& shape) const;

  private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    std::vector<Vec2> shape_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

// Moves a progress timer's percentage to a value (ProgressFromTo: from one value to another).
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override { return create(duration_, to_); }

  protected:
    float from_ = 0, to_ = 0;
};

class ProgressFromTo : public ProgressTo {
  public:
    static ProgressFromTo* create(float duration, float from, float to);
    void startWithTarget(Node* target) override;
    ProgressFromTo* clone() const override { return create(duration_, start_, to_); }

  private:
    float start_ = 0;
};

}  // namespace engine
