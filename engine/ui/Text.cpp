/*
 * Shows TrueType text through a Label child and keeps the widget exactly as large as that label.
 * Setters hand their value to the label, and those that may change its measure then call sync(),
 * which copies the label's size back. The colour setter skips that step.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createAutoreleased<Text>(text, fontFile, fontSize);
}

bool Text::init() {
    return init("", "", 24);
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    Widget::init();
    label_ = Label::createWithTTF(text, fontFile, fontSize);
    if (!label_) label_ = createAutoreleased<Label>();  // no font: an empty, sized-by-area text
    if (label_) {
        label_->setAnchorPoint({0, 0});
        addChild(label_, -1);
    }
    sync();
    return true;
}

// getString() returns a reference, so the fallback needs a string that outlives the call.
static const std::string kEmpty;

const std::string& Text::getString() const {
    return label_ ? label_->getString() : kEmpty;
}
float Text::getFontSize() const {
    return label_ ? label_->getFontSize() : 0;
}

void Text::setString(const std::string& text) {
    if (label_) label_->setString(text);
    sync();
}
void Text::setFontSize(float size) {
    if (label_) label_->setFontSize(size);
    sync();
}
void Text::setFontName(const std::string& fontFile) {
    if (label_) label_->setFontFile(fontFile);
    sync();
}
void Text::setTextColor(const Color4B& color) {
    if (label_) label_->setTextColor(color);
}
void Text::setTextAreaSize(const Size& size) {
    if (label_) label_->setDimensions(size.width, size.height);
    sync();
}
void Text::setTextHorizontalAlignment(TextHAlign align) {
    // The label takes both alignments in one call, so the one that is not changing is read back
    // and passed along.
    if (label_) label_->setAlignment(align, label_->getVerticalAlignment());
    sync();
}
void Text::setTextVerticalAlignment(TextVAlign align) {
    if (label_) label_->setAlignment(label_->getHorizontalAlignment(), align);
    sync();
}
void Text::enableOutline(const Color4B& color, int size) {
    if (label_) label_->enableOutline(color, size);
    sync();
}

void Text::sync() {
    if (!label_) return;
    label_->setPosition(0, 0);
    // The qualified call matters: this class's setContentSize() sets the text area, which calls
    // sync() again and would recurse without end.
    Widget::setContentSize(label_->getContentSize());
}

}  // namespace engine::ui
