/*
 * Builds a plain backdrop with a bear on it and shows one of the two loading screens over it.
 * createScene stores the wanted screen in the layer, and sceneSetting reads it later to decide
 * whether the full-screen cover goes away.
 */
#include "game/dev/LoadingPreviewScene.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/dev/SceneRegistry.h"

using namespace engine;

namespace {

const SceneRegistration kFull("loading", [] {
    return LoadingPreviewScene::createScene(LoadingPreviewScene::Show::FullScreen);
});
const SceneRegistration kMini("loading-mini", [] {
    return LoadingPreviewScene::createScene(LoadingPreviewScene::Show::MiniScreen);
});

}  // namespace

Scene* LoadingPreviewScene::createScene(Show show) {
    Scene* scene = Scene::create();
    auto* layer = createAutoreleased<LoadingPreviewScene>();
    if (!scene || !layer) return nullptr;
    // Set before the layer joins the scene, so sceneSetting finds the right value.
    layer->show_ = show;
    // Something of a scene under the small loading screen, as a player would see it.
    const Size win = Director::getInstance()->getWinSize();
    layer->addChild(LayerColor::create(Color4B{255, 244, 214, 255}, win.width, win.height), -1);
    if (Sprite* bear = Sprite::createWithSpriteFrameName("Common_bear2.png")) {
        bear->setPosition(Vec2(320, 640));
        layer->addChild(bear);
    }
    scene->addChild(layer);
    return scene;
}

void LoadingPreviewScene::sceneSetting(const std::string&) {
    // The small screen is started from the callback of the full one's exit, so it appears only
    // after the cover has gone. For FullScreen nothing is done and the cover stays.
    if (show_ == Show::MiniScreen) LoadingFullScreen_out([this] { showLoadingMiniScreen(); });
}
