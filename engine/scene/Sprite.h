#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A textured rectangle: a whole texture or one frame of a sprite sheet, tinted by its
// colour and opacity. Its content size is the picture's untrimmed size in design units
// (pixels divided by the content scale factor).
class Sprite : public Node {
  public:
    static Sprite* create();
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& pixelRect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when no loaded sheet has the frame.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override { return true; }
    bool init(Texture* texture, const Rect& pixelRect);
    bool init(SpriteFrame* frame);

    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // Shows a part of the current texture (or, without one, a solid rectangle of that size).
    void setTextureRect(const Rect& pixelRect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    // Keeps the current picture when no sheet has the frame.
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    void applyPicture(Texture* texture, const Rect& rect, const Vec2& offset, const Size& original,
                      bool rotated = false);

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;  // pixels in the texture
    Rect quad_;  // design units in node space
    bool hasPicture_ = false;
    bool rotated_ = false;  // stored a quarter turn clockwise in the texture
    BlendMode blend_ = BlendMode::Normal;
    bool flippedX_ = false;
    bool flippedY_ = false;
    Vertex vertices_[4] = {};
};

}  // namespace engine
