#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

// One picture inside a texture: the pixel rectangle it occupies, how far its trimmed centre
// sits from the centre of the untrimmed picture, and the untrimmed size (all in pixels).
class SpriteFrame : public Ref {
  public:
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect);
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect, bool rotated,
                               const Vec2& pixelOffset, const Size& originalPixelSize);
    SpriteFrame(Texture* texture, const Rect& pixelRect, bool rotated, const Vec2& pixelOffset,
                const Size& originalPixelSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffsetInPixels() const { return offset_; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }

    // Frame names are resolved by whoever keeps the loaded sheets (the sprite-frame cache);
    // it installs its lookup here so that the scene graph does not depend on it.
    using Resolver = std::function<SpriteFrame*(const std::string& name)>;
    static void setResolver(Resolver resolver);
    static SpriteFrame* findByName(const std::string& name);

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
