// The title and the two local pages as `--start` scenes.
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/dev/SceneRegistry.h"
#include "game/scenes/GameTitleScene.h"
#include "game/scenes/WebViewScene.h"

using namespace engine;

namespace {

// A cream ground that slides a local page in over itself once it is on screen, as the title
// and the menu do.
Scene* pageOverGround(const char* file) {
    Scene* scene = Scene::create();
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* ground = LayerColor::create(Color4B{255, 244, 214, 255}, win.width, win.height);
    if (!scene || !ground) return nullptr;
    scene->addChild(ground, 0, "Ground");
    const std::string page = file;
    ground->scheduleOnce(
        [page](float) { WebViewScene::pushOver(page, WebViewScene::WebViewType::LocalFile); }, 0,
        "WebViewScene_push");
    return scene;
}

const SceneRegistration titleStart("title", [](const AppRoutes& routes) {
    return routes.hand(GameTitleScene::createScene(GameScene_Base::SceneType::Opening));
});
const SceneRegistration agreement("webview-agreement",
                                  [] { return pageOverGround(GameTitleScene::kAgreementPage); });
const SceneRegistration certification("webview-certification", [] {
    return pageOverGround("html/certification/index.html");
});

}  // namespace
