/*
 * Draws a two-state box from two child sprites, a background and a tick, and toggles it on a tap.
 * Loading pictures, resizing and press-state changes all end in onPressStateChanged, which refits
 * the box, centres the tick and tints both. The tick's visibility follows selected_ through
 * setSelected, which taps and outside code share; the listener is called from the tap path alone.
 */
#include "engine/ui/CheckBox.h"

#include "engine/ui/UiPicture.h"

namespace engine::ui {

CheckBox* CheckBox::create() {
    return createAutoreleased<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross,
                           TextureResType type) {
    CheckBox* c = create();
    if (c) c->loadTextures(background, cross, type);
    return c;
}

bool CheckBox::init() {
    Widget::init();
    box_ = Sprite::create();
    cross_ = Sprite::create();
    addChild(box_, -2);
    addChild(cross_, -1);
    cross_->setVisible(false);
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross,
                            TextureResType type) {
    if (SpriteFrame* f = loadPicture(background, type)) {
        box_->setSpriteFrame(f);
        box_->setScale(1);
        // The base setter is called so that customSize_ stays false and a later background can
        // still resize the widget.
        if (!customSize_) Widget::setContentSize(box_->getContentSize());
    }
    if (SpriteFrame* f = loadPicture(cross, type)) {
        cross_->setSpriteFrame(f);
        cross_->setScale(1);
    }
    onPressStateChanged();
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    cross_->setVisible(selected_);
}

void CheckBox::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
    onPressStateChanged();
}

void CheckBox::onPressStateChanged() {
    // A call that comes before init has created the sprites has nothing to refresh.
    if (!box_) return;
    fitPicture(box_, getContentSize());
    // The tick keeps its own proportions, centred in the box.
    cross_->setAnchorPoint({0.5f, 0.5f});
    cross_->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    Color3B c = isEnabled() && isBright() ? Color3B::white() : Color3B{150, 150, 150};
    box_->setColor(c);
    cross_->setColor(c);
}

void CheckBox::onTouchEnded(Touch*) {
    setSelected(!selected_);
    if (callback_) {
        // Calling a copy keeps the function alive even if the listener replaces callback_ while it
        // runs.
        EventCallback cb = callback_;
        cb(this, selected_ ? EventType::Selected : EventType::Unselected);
    }
}

}  // namespace engine::ui
