/*
 * Runs a sliding two-state switch whose logical state and thumb position are kept apart. on_
 * changes at once, while thumbT_ moves between 0 and 1 and placeThumb turns it into a position and
 * a choice of track picture. A touch records its start, a drag drives thumbT_ directly, and the
 * release goes through change, which sets targetT_ and tells the listener; update then slides
 * thumbT_ to that target.
 */
#include "engine/ui/ControlSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Touch.h"
#include "engine/ui/UiPicture.h"

namespace engine::ui {

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb,
                                     Label* onLabel, Label* offLabel) {
    return createAutoreleased<ControlSwitch>(mask, on, off, thumb, onLabel, offLabel);
}

ControlSwitch* ControlSwitch::create(const std::string& mask, const std::string& on,
                                     const std::string& off, const std::string& thumb) {
    auto sprite = [](const std::string& name) {
        return Sprite::createWithSpriteFrame(loadPictureAnyhow(name));
    };
    return create(sprite(mask), sprite(on), sprite(off), sprite(thumb));
}

bool ControlSwitch::init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                         Label* offLabel) {
    Widget::init();
    if (!mask || !on || !off || !thumb) return false;
    mask_ = mask;
    on_sprite_ = on;
    off_sprite_ = off;
    thumb_ = thumb;
    onLabel_ = onLabel;
    offLabel_ = offLabel;
    // The size must come from the mask first, because the positions below are computed from it.
    setContentSize(mask_->getContentSize());
    const Size s = getContentSize();
    for (Sprite* sp : {on_sprite_, off_sprite_}) {
        sp->setAnchorPoint({0.5f, 0.5f});
        sp->setPosition(s.width * 0.5f, s.height * 0.5f);
        addChild(sp, 0);
    }
    // The mask is the outline drawn over the track; the thumb goes on top of everything.
    mask_->setAnchorPoint({0.5f, 0.5f});
    mask_->setPosition(s.width * 0.5f, s.height * 0.5f);
    addChild(mask_, 1);
    for (Label* l : {onLabel_, offLabel_}) {
        if (!l) continue;
        l->setVisible(false);
        addChild(l, 2);
    }
    thumb_->setAnchorPoint({0.5f, 0.5f});
    addChild(thumb_, 3);
    setTouchEnabled(true);
    placeThumb();
    return true;
}

void ControlSwitch::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void ControlSwitch::setOn(bool on, bool animated) {
    on_ = on;
    targetT_ = on ? 1.0f : 0.0f;
    if (!animated) thumbT_ = targetT_;
    placeThumb();
}

void ControlSwitch::change(bool on) {
    bool changed = on != on_;
    setOn(on, true);
    // Reporting only real changes means a drag let go on the side of the current state slides home
    // silently.
    if (changed && callback_) {
        EventCallback cb = callback_;
        cb(this, EventType::ValueChanged);
    }
}

void ControlSwitch::placeThumb() {
    if (!thumb_) return;
    const Size s = getContentSize();
    const float half = thumb_->getContentSize().width * 0.5f;
    // Keeps the thumb's edges inside the track: with width 100 and thumb 40, x runs from 20 to 80.
    const float x = half + (s.width - 2 * half) * thumbT_;
    thumb_->setPosition(x, s.height * 0.5f);
    // The track shows the side the thumb is nearer to.
    on_sprite_->setVisible(thumbT_ >= 0.5f);
    off_sprite_->setVisible(thumbT_ < 0.5f);
}

void ControlSwitch::update(float dt) {
    // While highlighted, the finger owns the thumb.
    if (thumbT_ == targetT_ || isHighlighted()) return;
    float step = dt * 6.0f;  // a full slide takes a sixth of a second
    // Stopping exactly at the target lets the equality test above end the slide.
    thumbT_ = thumbT_ < targetT_ ? std::min(targetT_, thumbT_ + step)
                                 : std::max(targetT_, thumbT_ - step);
    placeThumb();
}

void ControlSwitch::onTouchBegan(Touch* touch) {
    moved_ = false;
    grabX_ = convertToNodeSpace(touch->getLocation()).x;
    // Keeping the starting position lets the drag move the thumb relatively, without centring it
    // on the finger.
    grabT_ = thumbT_;
}

void ControlSwitch::onTouchMoved(Touch* touch) {
    // The thumb follows the finger, whether or not the finger is still over the switch.
    setHighlighted(true);
    const float x = convertToNodeSpace(touch->getLocation()).x;
    // The floor of 1 avoids dividing by zero when the thumb is as wide as the switch. Width 100
    // and thumb 40 give 60, so dragging 30 right from 0 reaches 0.5.
    const float travel = std::max(1.0f, getContentSize().width - thumb_->getContentSize().width);
    // Once past 4 units the touch stays a drag, even if the finger comes back.
    if (std::fabs(x - grabX_) > 4.0f) moved_ = true;
    if (!moved_) return;
    thumbT_ = std::clamp(grabT_ + (x - grabX_) / travel, 0.0f, 1.0f);
    placeThumb();
}

void ControlSwitch::onTouchEnded(Touch*) {
    if (moved_)
        change(thumbT_ >= 0.5f);
    else
        change(!on_);
}

void ControlSwitch::onTouchCancelled(Touch* touch) {
    // Released outside after a drag: the thumb's side still decides.
    if (touch && moved_)
        change(thumbT_ >= 0.5f);
    else {
        // No state change and no event: update slides the thumb back to the side of on_.
        targetT_ = on_ ? 1.0f : 0.0f;
    }
}

void ControlSwitch::onPressStateChanged() {
    Color3B c = isEnabled() ? Color3B::white() : Color3B{150, 150, 150};
    for (Sprite* s : {mask_, on_sprite_, off_sprite_, thumb_})
        if (s) s->setColor(c);
}

}  // namespace engine::ui
