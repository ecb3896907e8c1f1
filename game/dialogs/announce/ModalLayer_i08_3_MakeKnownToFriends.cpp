/*
 * Shows a notice with a single OK button that closes it. It opens nothing further, so whatever
 * lies beneath is in view again.
 */
#include "game/dialogs/announce/ModalLayer_i08_3_MakeKnownToFriends.h"

using namespace engine;

ModalLayer_i08_3_MakeKnownToFriends* ModalLayer_i08_3_MakeKnownToFriends::_instance = nullptr;

ModalLayer_i08_3_MakeKnownToFriends* ModalLayer_i08_3_MakeKnownToFriends::create() {
    return createAutoreleased<ModalLayer_i08_3_MakeKnownToFriends>();
}
ModalLayer_i08_3_MakeKnownToFriends* ModalLayer_i08_3_MakeKnownToFriends::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_i08_3_MakeKnownToFriends::~ModalLayer_i08_3_MakeKnownToFriends() {
    forget(_instance, this);
}

void ModalLayer_i08_3_MakeKnownToFriends::createUI() {
    setName(kName);
    // A failed load leaves the layer without a wired button.
    if (!loadLayout(kName)) return;
    // The final false keeps the button still under the finger, as in the question before it.
    setupButton(
        "PageContainer/Window/OKButton",
        [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); }, false);
}

void ModalLayer_i08_3_MakeKnownToFriends::open(Node* parent, int zOrder) {
    ModalLayer_Base::open(parent, zOrder);
}

void ModalLayer_i08_3_MakeKnownToFriends::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    // Other touch phases are ignored, so pressing down alone does not close the notice.
    if (isTouchEnded(type)) close();
}
