/*
 * Draws an alert as a layer on the running scene and reports which button was pressed. present()
 * builds the whole layer first (dimmed ground, window picture, two texts, a row of buttons) and
 * adds it to the scene last. The buttons share one callback, which the first press empties.
 * Pictures come from a sprite sheet, and each has a plain fallback, so the question can be asked
 * without them.
 */
#include "game/platform/DrawnQuestion.h"

#include <memory>

#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/SceneSwitch.h"

using namespace engine;

namespace platform {

namespace {

constexpr const char* kSheet = "ModalLayer.plist";
constexpr float kWindowScale = 0.8f;
constexpr float kButtonScale = 0.72f;
const Color4B kBrown{147, 107, 68, 255};

// Asked before a picture is used, so that a missing frame leads to the fallback and not to a
// sprite or button made from nothing.
bool haveFrame(const char* name) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

// The first choice is the one asked for (green), the others hold back (grey).
ui::Button* choiceButton(const std::string& text, bool first) {
    const char* picture = first ? "ModalLayer_buttonGreen.png" : "ModalLayer_buttonGray.png";
    // Without its picture the button is just its white title, still pressable.
    ui::Button* button = haveFrame(picture)
                             ? ui::Button::create(picture, "", "", ui::TextureResType::Plist)
                             : ui::Button::create();
    button->setPressedActionEnabled(true);
    button->setTitleText(text);
    button->setTitleFontSize(34);
    button->setTitleColor(Color3B{255, 255, 255});
    return button;
}

}  // namespace

void DrawnQuestion::present(const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons,
                            MessageBox::Callback answered) {
    // Index of the last button, used both as the answer without a scene and as the bound of the
    // button loop.
    const int last = static_cast<int>(buttons.size()) - 1;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        if (answered) answered(last);
        return;
    }
    // The fixed node name keeps a scene to one question at a time.
    if (Node* old = scene->getChildByName(kNodeName)) old->removeFromParent();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!frames->isSpriteFramesWithFileLoaded(kSheet)) frames->addSpriteFramesWithFile(kSheet);

    const Size win = Director::getInstance()->getWinSize();
    LayerColor* layer = LayerColor::create(Color4B{0, 0, 0, 140}, win.width, win.height);
    SceneSwitch::swallowAllTouches(layer);
    const Vec2 centre{win.width * 0.5f, win.height * 0.5f};
    // The window's upper edge, from which the title hangs 60 lower. 180 stands in when there is no
    // picture; a picture 500 high gives 500 * 0.8 * 0.5 = 200 above the centre.
    float top = centre.y + 180;
    if (haveFrame("ModalLayer_window.png")) {
        Sprite* window = Sprite::createWithSpriteFrameName("ModalLayer_window.png");
        window->setScale(kWindowScale);
        window->setPosition(centre);
        layer->addChild(window, 0, "Window");
        top = centre.y + window->getContentSize().height * kWindowScale * 0.5f;
    }
    ui::Text* caption = ui::Text::create(title, "", 30);
    caption->setTextColor(kBrown);
    caption->setPosition(Vec2{centre.x, top - 60});
    layer->addChild(caption, 1, "Title");
    ui::Text* question = ui::Text::create(message, "", 40);
    question->setTextColor(kBrown);
    question->setTextHorizontalAlignment(TextHAlign::Center);
    question->setPosition(Vec2{centre.x, centre.y + 50});
    layer->addChild(question, 1, "Message");

    // Answered once: the first press removes the question and reports the choice.
    auto callback = std::make_shared<MessageBox::Callback>(std::move(answered));
    const float spacing = 200;
    // Centres the row for any number of buttons: two stand at -100 and +100 from the middle, three
    // at -200, 0 and +200.
    const float left = centre.x - spacing * 0.5f * static_cast<float>(last);
    for (int i = 0; i <= last; ++i) {
        ui::Button* button = choiceButton(buttons[static_cast<std::size_t>(i)], i == 0);
        button->setScale(kButtonScale);
        button->setPosition(Vec2{left + spacing * static_cast<float>(i), centre.y - 100});
        button->addTouchEventListener([layer, callback, i](Ref*, ui::TouchEventType type) {
            // Only a touch that ends on the button counts, and once the shared callback is empty a
            // press on any button does nothing.
            if (type != ui::TouchEventType::Ended || !*callback) return;
            MessageBox::Callback answer = std::move(*callback);
            *callback = nullptr;
            layer->removeFromParent();
            answer(i);
        });
        layer->addChild(button, 1, "Button" + std::to_string(i));
    }
    scene->addChild(layer, kZOrder, kNodeName);
}

}  // namespace platform
