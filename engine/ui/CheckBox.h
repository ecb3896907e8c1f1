#pragma once

#include <functional>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A box with a tick: a tap (released inside) flips the selected state and reports it.
class CheckBox : public Widget {
  public:
    enum class EventType { Selected, Unselected };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::Local);
    bool init() override;

    void loadTextures(const std::string& background, const std::string& cross,
                      TextureResType type = TextureResType::Local);
    void setSelected(bool selected);  // no event: only the player's taps report
    bool isSelected() const { return selected_; }
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }
    void setContentSize(const Size& size) override;

  protected:
    void onTouchEnded(Touch* touch) override;
    void onPressStateChanged() override;

  private:
    Sprite* box_ = nullptr;
    Sprite* cross_ = nullptr;
    bool selected_ = false;
    bool customSize_ = false;
    EventCallback callback_;
};

}  // namespace engine::ui
