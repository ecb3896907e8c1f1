/*
 * Keeps three picture sprites and an optional label as children and shows the one picture that
 * fits the current state. The setters and the press callback store their change and end in
 * refresh, which works out visibility, zoom, tint and title placement anew from the stored fields.
 * New code that changes such a field must therefore call refresh as well.
 */
#include "engine/ui/Button.h"

#include "engine/ui/UiPicture.h"

namespace engine::ui {

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    Widget::init();
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    // All pictures start hidden behind the title (order -1 against 1); the refresh below makes one
    // visible.
    for (Sprite* s : {normal_, pressed_, disabled_}) {
        s->setVisible(false);
        addChild(s, -1);
    }
    setTouchEnabled(true);
    refresh();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    // When the picture cannot be loaded, the previous one stays.
    if (SpriteFrame* f = loadPicture(name, type)) {
        normal_->setSpriteFrame(f);
        normal_->setScale(1);
        // The button takes the picture's size until setContentSize is called. Calling the Widget
        // version keeps customSize_ false, so the next normal picture can resize it again.
        if (!customSize_) Widget::setContentSize(normal_->getContentSize());
    }
    refresh();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (SpriteFrame* f = loadPicture(name, type)) {
        pressed_->setSpriteFrame(f);
        // Set on success and not cleared by a later failed load, since the earlier picture is
        // still there.
        hasPressed_ = true;
    }
    refresh();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (SpriteFrame* f = loadPicture(name, type)) {
        disabled_->setSpriteFrame(f);
        hasDisabled_ = true;
    }
    refresh();
}

void Button::setPressedActionEnabled(bool enabled) {
    zoomOnPress_ = enabled;
    refresh();
}

void Button::ensureTitle() {
    // The label is made on first need from the stored font and size. If creation fails, title_
    // stays null and the next non-empty title text tries again.
    if (title_) return;
    title_ = Label::createWithTTF("", titleFont_, titleSize_, Size(), TextHAlign::Center,
                                  TextVAlign::Center);
    if (title_) addChild(title_, 1);
}

void Button::setTitleText(const std::string& text) {
    // Clearing a title that was never made should not create a label.
    if (text.empty() && !title_) return;
    ensureTitle();
    if (title_) title_->setString(text);
    refresh();
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontSize(float size) {
    // Stored even without a label, so ensureTitle can use it later.
    titleSize_ = size;
    if (title_) title_->setFontSize(size);
    refresh();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (title_) title_->setFontFile(fontFile);
    refresh();
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    refresh();
}

void Button::setContentSize(const Size& size) {
    // From now on, loading a normal picture no longer changes the button's size.
    customSize_ = true;
    Widget::setContentSize(size);
    refresh();
}

void Button::onPressStateChanged() {
    refresh();
}

void Button::refresh() {
    // The sprites do not exist before init, and setContentSize can be called earlier.
    if (!normal_) return;
    const bool down = isHighlighted() && isEnabled();
    zoom_ = zoomOnPress_ && down ? kPressedZoom : 1.0f;
    // The normal picture is the fallback: a disabled button without its own picture shows it, and
    // so does a pressed one.
    Sprite* shown = normal_;
    if (!isEnabled() && hasDisabled_)
        shown = disabled_;
    else if (down && hasPressed_)
        shown = pressed_;
    for (Sprite* s : {normal_, pressed_, disabled_}) {
        s->setVisible(s == shown);
        s->setScale(1);
        // Hidden pictures are fitted too. The zoom goes to the pictures and the title, not to the
        // button's own scale.
        fitPicture(s, getContentSize(), zoom_);
    }
    // Without a picture for the state, a dead or dimmed button is shown greyed.
    const bool grey = !isBright() || (!isEnabled() && !hasDisabled_);
    // White must be set back explicitly, because the same normal sprite may have been greyed in an
    // earlier state.
    shown->setColor(grey ? Color3B{150, 150, 150} : Color3B::white());
    if (title_) {
        const Size& s = getContentSize();
        title_->setPosition(s.width * 0.5f, s.height * 0.5f);
        title_->setScale(zoom_);
        title_->setColor(titleColor_);
    }
}

}  // namespace engine::ui
