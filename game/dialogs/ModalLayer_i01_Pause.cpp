#include "game/dialogs/ModalLayer_i01_Pause.h"

#include "game/app/GameScene_Base.h"
#include "game/play/GameMainScene.h"

using namespace engine;

ModalLayer_i01_Pause* ModalLayer_i01_Pause::_instance = nullptr;

ModalLayer_i01_Pause* ModalLayer_i01_Pause::create() {
    return createAutoreleased<ModalLayer_i01_Pause>();
}
ModalLayer_i01_Pause* ModalLayer_i01_Pause::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_i01_Pause::~ModalLayer_i01_Pause() {
    forget(_instance, this);
}

void ModalLayer_i01_Pause::createUI() {
    setName("ModalLayer_i01_Pause");
    if (!loadLayout("ModalLayer_i01_Pause")) return;
    setupButton("PageContainer/Window/ContinueButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_continueButton(s, t); });
    setupButton("PageContainer/Window/GiveUpButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_toRankingButton(s, t); });
}

void ModalLayer_i01_Pause::touchEvent_continueButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // The play runs again at once; the dialog's lift plays over it.
    if (auto* play = owningScene<GameMainScene>()) play->gameContinue();
    close();
}

void ModalLayer_i01_Pause::touchEvent_toRankingButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // Left open: it goes away with the play scene. Dead from here on, so that a second press
    // cannot ask for a second switch.
    setEnabled(false);
    if (auto* play = owningScene<GameMainScene>())
        play->gotoGameMenuScene(GameScene_Base::MenuPageType::Ranking);
}
