// Development scenes for looking at the dialogs (`quorvel --start dialog-pause` and so on):
// each opens a real scene and then its dialog the way the game does, a moment after the
// scene has come up.
#include "engine/scene/Scene.h"
#include "game/dev/LoadingPreviewScene.h"
#include "game/dev/SceneRegistry.h"
#include "game/dialogs/ModalLayer_p00_PurchaseJewels.h"
#include "game/dialogs/ModalLayer_u00_error.h"
#include "game/platform/TapjoyNativeBridge.h"
#include "game/play/GameMainScene.h"

namespace {

constexpr float kPlayDelay = 4.0f;
constexpr float kErrorDelay = 1.5f;

engine::Scene* playThen(const AppRoutes& routes, std::function<void(GameMainScene&)> step) {
    engine::Scene* scene = SceneRegistry::instance().create("play", routes);
    if (!scene) return nullptr;
    scene->scheduleOnce(
        [step = std::move(step)](float) {
            if (GameMainScene* play = GameMainScene::getInstance()) step(*play);
        },
        kPlayDelay, "DialogPreview");
    return scene;
}

const SceneRegistration kPause("dialog-pause", [](const AppRoutes& routes) {
    return playThen(routes, [](GameMainScene& play) { play.gamePause(); });
});

const SceneRegistration kShop("dialog-shop", [](const AppRoutes& routes) {
    return playThen(routes, [](GameMainScene& play) {
        play.gamePause();
        ModalLayer_p00_PurchaseJewels::getInstance()->open(play.getUI(),
                                                           ModalLayer_Base::zOrderCounts());
    });
});

// The free-jewels wall the shop's button shows (the desktop's local page).
const SceneRegistration kOfferWall("dialog-offerwall", [](const AppRoutes& routes) {
    return playThen(routes, [](GameMainScene& play) {
        play.gamePause();
        ModalLayer_p00_PurchaseJewels::getInstance()->open(play.getUI(),
                                                           ModalLayer_Base::zOrderCounts());
        platform::TapjoyNativeBridge::showTapjoyOfferWallCpp();
    });
});

// The error over a scene that is waiting for the server: it must stay above the small loading
// screen.
const SceneRegistration kError("dialog-error", [] {
    engine::Scene* scene = LoadingPreviewScene::createScene(LoadingPreviewScene::Show::MiniScreen);
    if (!scene) return scene;
    scene->scheduleOnce(
        [](float) {
            ModalLayer_u00_error::openOnCurrentScene(ModalLayer_u00_error::kCommunicationError);
        },
        kErrorDelay, "DialogPreview");
    return scene;
});

}  // namespace
