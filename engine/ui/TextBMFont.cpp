/*
 * Shows bitmap-font text through a label child and copies the label's size to the widget after
 * each change of font or text. The label is made in init() and used without a null check, so
 * init() must come before the setters.
 */
#include "engine/ui/TextBMFont.h"

namespace engine::ui {

TextBMFont* TextBMFont::create() {
    return createAutoreleased<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (t) {
        t->setFntFile(fntFile);
        t->setString(text);
    }
    return t;
}

bool TextBMFont::init() {
    Widget::init();
    label_ = BMFontLabel::create("", "");
    label_->setAnchorPoint({0, 0});
    addChild(label_, -1);
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    label_->setFntFile(fntFile);
    sync();
}

void TextBMFont::setString(const std::string& text) {
    label_->setString(text);
    sync();
}

void TextBMFont::sync() {
    Widget::setContentSize(label_->getContentSize());
}

}  // namespace engine::ui
