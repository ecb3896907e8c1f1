#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A button with a picture for each state (normal, pressed, disabled) and an optional title.
// With the zoom-on-press effect on, the button's look grows to 1.1 times while the finger is
// on it and returns on release; the hit rectangle stays the same.
class Button : public Widget {
  public:
    static constexpr float kPressedZoom = 1.1f;

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::Local);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    // The scale the button's look is drawn at now (1 or kPressedZoom).
    float getZoom() const { return zoom_; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleFontName(const std::string& fontFile);
    void setTitleColor(const Color3B& color);
    Label* getTitleRenderer() const { return title_; }

    void setContentSize(const Size& size) override;

  protected:
    void onPressStateChanged() override;

  private:
    void ensureTitle();
    void refresh();

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    bool hasPressed_ = false;
    bool hasDisabled_ = false;
    bool customSize_ = false;
    Label* title_ = nullptr;
    Color3B titleColor_ = Color3B::white();
    float titleSize_ = 24;
    std::string titleFont_;
    bool zoomOnPress_ = false;
    float zoom_ = 1.0f;
};

}  // namespace engine::ui
