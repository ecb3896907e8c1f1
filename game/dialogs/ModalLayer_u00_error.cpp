/*
 * Reports a failure on the current scene and offers one button, which leads to the title scene. A
 * caller passes a message to openOnCurrentScene, which shows the shared dialog at a fixed top
 * depth instead of the counted one. The OK handler takes the title route from the current scene
 * and has that scene make the switch.
 */
#include "game/dialogs/ModalLayer_u00_error.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AppRoutes.h"
#include "game/app/GameScene_Base.h"

using namespace engine;

ModalLayer_u00_error* ModalLayer_u00_error::_instance = nullptr;

ModalLayer_u00_error* ModalLayer_u00_error::create() {
    return createAutoreleased<ModalLayer_u00_error>();
}
ModalLayer_u00_error* ModalLayer_u00_error::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_u00_error::~ModalLayer_u00_error() {
    forget(_instance, this);
}

void ModalLayer_u00_error::openOnCurrentScene(const std::string& message) {
    if (GameScene_Base* scene = GameScene_Base::getInstance())
        getInstance()->open(scene, kZOrder, message);
}

void ModalLayer_u00_error::createUI() {
    if (!loadLayout("ModalLayer_u00_error")) return;
    setupButton("PageContainer/Window/OKButton", [this](Ref* sender, ui::TouchEventType type) {
        touchEvent_OKButton(sender, type);
    });
}

void ModalLayer_u00_error::open(Node* parent, int zOrder, const std::string& message) {
    // A second failure finds the dialog open: only its message changes.
    ModalLayer_Base::open(parent, zOrder);
    // Set after the base open, since the layout may be built only then and the label could not be
    // found earlier.
    if (auto* text = dynamic_cast<ui::Text*>(findUI("PageContainer/Window/Message")))
        text->setString(message);
}

void ModalLayer_u00_error::touchEvent_OKButton(Ref* sender, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    auto* button = dynamic_cast<ui::Button*>(sender);
    // Drops an end event that arrives after an earlier press has switched the button off.
    if (button && !button->isTouchEnabled()) return;
    // Untouchable from the first press: a second press would start a second switch.
    if (button) button->setTouchEnabled(false);
    GameScene_Base* scene = GameScene_Base::getInstance();
    if (!scene) return;
    // The title takes no notice of where it is reached from.
    const AppRoutes& routes = scene->appRoutes();
    if (routes.title) scene->gotoNextScene(routes.title(GameScene_Base::SceneType::Opening));
}
