/*
 * Shows one picture in a child sprite and keeps widget size and picture in step. Each route that
 * changes either one resets the sprite's scale and refits it through fitPicture. customSize_
 * decides which leads: while false the widget takes each new picture's size, once true the picture
 * is fitted to the widget.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/UiPicture.h"

namespace engine::ui {

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    Widget::init();
    sprite_ = Sprite::create();
    addChild(sprite_, -1);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    name_ = name;
    loadTexture(loadPicture(name, type));
}

void ImageView::loadTexture(SpriteFrame* frame) {
    // A null frame leaves the picture and size already shown.
    if (!frame) return;
    sprite_->setSpriteFrame(frame);
    sprite_->setScale(1);
    if (!customSize_) Widget::setContentSize(sprite_->getContentSize());
    fitPicture(sprite_, getContentSize());
}

void ImageView::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
    if (sprite_) {
        sprite_->setScale(1);
        fitPicture(sprite_, size);
    }
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // Passing false freezes the current size for later pictures.
    customSize_ = !ignore;
    if (ignore && sprite_) {
        sprite_->setScale(1);
        Widget::setContentSize(sprite_->getContentSize());
        fitPicture(sprite_, getContentSize());
    }
}

}  // namespace engine::ui
