/*
 * Puts a yes-or-no question in front of guest registration. Both handlers act on the end of a
 * touch and then close the dialog; OK first asks the title scene to log the user in.
 */
#include "game/dialogs/common/ModalLayer_a04_GuestPlayConfirm.h"

#include "game/scenes/GameTitleScene.h"

using namespace engine;

ModalLayer_a04_GuestPlayConfirm* ModalLayer_a04_GuestPlayConfirm::_instance = nullptr;

ModalLayer_a04_GuestPlayConfirm* ModalLayer_a04_GuestPlayConfirm::create() {
    return createAutoreleased<ModalLayer_a04_GuestPlayConfirm>();
}
ModalLayer_a04_GuestPlayConfirm* ModalLayer_a04_GuestPlayConfirm::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_a04_GuestPlayConfirm::~ModalLayer_a04_GuestPlayConfirm() {
    forget(_instance, this);
}

// When the layout fails to load, the dialog keeps its name but gets no button handlers.
void ModalLayer_a04_GuestPlayConfirm::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    // This question's buttons keep still under the finger.
    setupButton(
        "PageContainer/Window/OKButton",
        [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); }, false);
    setupButton(
        "PageContainer/Window/CancelButton",
        [this](Ref* s, ui::TouchEventType t) { touchEvent_CancelButton(s, t); }, false);
}

void ModalLayer_a04_GuestPlayConfirm::open(Node* parent, int zOrder) {
    ModalLayer_Base::open(parent, zOrder);
}

// The title scene is looked up at the moment of the touch. If the owning scene is not a
// GameTitleScene, no login starts and the dialog just closes.
void ModalLayer_a04_GuestPlayConfirm::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // The registration starts at once; close() makes both buttons dead before a second touch.
    if (auto* title = owningScene<GameTitleScene>()) title->userLogin();
    close();
}

void ModalLayer_a04_GuestPlayConfirm::touchEvent_CancelButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
}
