#pragma once

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A picture as a widget; its size is the picture's unless set otherwise (then stretched).
class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::Local);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    // A frame object directly (a downloaded picture, for instance).
    void loadTexture(SpriteFrame* frame);
    const std::string& getTextureName() const { return name_; }
    void setContentSize(const Size& size) override;
    // Sizes from the picture again after an explicit setContentSize.
    void ignoreContentAdaptWithSize(bool ignore);
    Sprite* getRenderer() const { return sprite_; }

  private:
    Sprite* sprite_ = nullptr;
    std::string name_;
    bool customSize_ = false;
};

}  // namespace engine::ui
