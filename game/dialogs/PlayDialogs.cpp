#include "game/dialogs/PlayDialogs.h"

#include "game/dialogs/ModalLayer_i01_Pause.h"
#include "game/dialogs/ModalLayer_i02_ConfirmContinue.h"
#include "game/play/GameMainScene.h"
#include "game/play/PlayRoutes.h"

namespace PlayDialogs {

namespace {

template <class Dialog>
void openOn(GameMainScene& scene) {
    engine::Node* ui = scene.getUI();
    Dialog::getInstance()->open(ui ? ui : &scene, ModalLayer_Base::zOrderCounts());
}

}  // namespace

void fill(PlayRoutes& routes) {
    // Both dialogs are placed, hidden, while the play screen is built, so that the first
    // pause or time up opens one at once instead of building and loading it then.
    routes.presetDialogs = preSet;
    routes.openPauseDialog = openPause;
    routes.openContinueDialog = openContinue;
}

void openPause(GameMainScene& scene) {
    preSet(scene);
    ModalLayer_i01_Pause* pause = ModalLayer_i01_Pause::getInstance();
    if (pause->isVisible()) {
        // Still lifting out after a continue: it cannot open again, and a play stopped with
        // no dialog to resume it would stay stopped. The pause is refused instead.
        scene.gameContinue();
        return;
    }
    openOn<ModalLayer_i01_Pause>(scene);
}

void openContinue(GameMainScene& scene) {
    preSet(scene);
    openOn<ModalLayer_i02_ConfirmContinue>(scene);
}

void preSet(GameMainScene& scene) {
    engine::Node* ui = scene.getUI();
    if (!ui) return;
    // The continue dialog first, then the pause dialog, as the scene builds its UI.
    ModalLayer_i02_ConfirmContinue* confirm = ModalLayer_i02_ConfirmContinue::getInstance();
    if (!confirm->getParent()) confirm->preSet(ui, ModalLayer_Base::zOrderCounts());
    ModalLayer_i01_Pause* pause = ModalLayer_i01_Pause::getInstance();
    if (!pause->getParent()) pause->preSet(ui, ModalLayer_Base::zOrderCounts());
}

}  // namespace PlayDialogs
