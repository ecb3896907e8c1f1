#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A bar picture shown from one side up to a percentage of its width.
class LoadingBar : public Widget {
  public:
    enum class Direction { Left, Right };  // the side the bar grows from

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0,
                              TextureResType type = TextureResType::Local);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setContentSize(const Size& size) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    RefPtr<SpriteFrame> frame_;
    float percent_ = 100;
    Direction direction_ = Direction::Left;
    bool customSize_ = false;
    Vertex vertices_[4] = {};
};

}  // namespace engine::ui
