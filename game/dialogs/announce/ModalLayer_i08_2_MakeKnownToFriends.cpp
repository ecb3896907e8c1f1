/*
 * Asks a yes-or-no question on top of the share dialog. OK closes this layer and opens the
 * follow-up notice under the same parent, and Cancel just closes it. Both handlers act only when
 * the touch has ended.
 */
#include "game/dialogs/announce/ModalLayer_i08_2_MakeKnownToFriends.h"

#include "game/dialogs/announce/ModalLayer_i08_3_MakeKnownToFriends.h"

using namespace engine;

ModalLayer_i08_2_MakeKnownToFriends* ModalLayer_i08_2_MakeKnownToFriends::_instance = nullptr;

ModalLayer_i08_2_MakeKnownToFriends* ModalLayer_i08_2_MakeKnownToFriends::create() {
    return createAutoreleased<ModalLayer_i08_2_MakeKnownToFriends>();
}
ModalLayer_i08_2_MakeKnownToFriends* ModalLayer_i08_2_MakeKnownToFriends::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_i08_2_MakeKnownToFriends::~ModalLayer_i08_2_MakeKnownToFriends() {
    forget(_instance, this);
}

void ModalLayer_i08_2_MakeKnownToFriends::createUI() {
    setName(kName);
    // Without its layout there are no buttons to wire, so setup ends with only the name set.
    if (!loadLayout(kName)) return;
    // The question's buttons keep still under the finger.
    setupButton(
        "PageContainer/Window/OKButton",
        [this](Ref* s, ui::TouchEventType t) { touchEvent_OKButton(s, t); }, false);
    setupButton(
        "PageContainer/Window/CancelButton",
        [this](Ref* s, ui::TouchEventType t) { touchEvent_cancelButton(s, t); }, false);
}

void ModalLayer_i08_2_MakeKnownToFriends::open(Node* parent, int zOrder) {
    ModalLayer_Base::open(parent, zOrder);
}

void ModalLayer_i08_2_MakeKnownToFriends::touchEvent_OKButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
    // The parent is looked up after close(), so the notice appears only if this layer is still
    // attached at that point; with no parent it is silently skipped.
    openModalLayer_i08_3_MakeKnownToFriends();
}

void ModalLayer_i08_2_MakeKnownToFriends::openModalLayer_i08_3_MakeKnownToFriends() {
    if (Node* parent = getParent())
        ModalLayer_i08_3_MakeKnownToFriends::getInstance()->open(parent, zOrderCounts());
}

void ModalLayer_i08_2_MakeKnownToFriends::touchEvent_cancelButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) close();
}
