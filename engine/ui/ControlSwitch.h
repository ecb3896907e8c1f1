#pragma once

#include <functional>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// The on/off switch: a track (the "on" picture or the "off" picture) inside the mask's
// outline with a thumb that sits at the right when on and at the left when off. A tap flips
// it; a drag moves the thumb and the side it is released on decides. Each change made by the
// player reports ValueChanged; setOn from code (showing a stored setting) reports nothing.
//
// It is not driven by layouts: its owner shows, hides, enables and disables it.
class ControlSwitch : public Widget {
  public:
    enum class EventType { ValueChanged };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Pictures are sprite frames of loaded sheets (or files); the labels may be null.
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb,
                                 Label* onLabel = nullptr, Label* offLabel = nullptr);
    static ControlSwitch* create(const std::string& mask, const std::string& on,
                                 const std::string& off, const std::string& thumb);
    bool init() override { return Widget::init(); }
    bool init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
              Label* offLabel);

    void setOn(bool on, bool animated = false);
    bool isOn() const { return on_; }
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }
    // Where the thumb is, 0 (off side) to 1 (on side).
    float getThumbPosition() const { return thumbT_; }

    void update(float dt) override;
    void onEnter() override;

  protected:
    void onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onPressStateChanged() override;

  private:
    void placeThumb();
    void change(bool on);

    Sprite* mask_ = nullptr;
    Sprite* on_sprite_ = nullptr;
    Sprite* off_sprite_ = nullptr;
    Sprite* thumb_ = nullptr;
    Label* onLabel_ = nullptr;
    Label* offLabel_ = nullptr;
    bool on_ = true;
    bool moved_ = false;
    float thumbT_ = 1;
    float targetT_ = 1;
    float grabX_ = 0;
    float grabT_ = 0;
    EventCallback callback_;
};

}  // namespace engine::ui
