/*
 * Gives the game's scene layers their common behaviour: centring on tall screens, a record of the
 * current scene, the end cover and the covered change of scene. When its entry transition has
 * finished, a scene puts itself in _instance, builds the hidden end cover and asks for its texture
 * sheet; loadTextureAtlasAsyncComplete then registers the frames and calls sceneSetting, which
 * lifts the loading cover. To leave, gotoNextScene retains the next scene and brings the cover in,
 * and replaceScene makes the change from its callback.
 */
#include "game/app/GameScene_Base.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListener.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/app/SceneSwitch.h"
#include "game/app/UserData.h"

GameScene_Base* GameScene_Base::_instance = nullptr;
bool GameScene_Base::clickedEndButtonFlag = false;

namespace {
constexpr const char* kEndOverLayerName = "endOverLayer";
constexpr std::uint8_t kEndOverLayerAlpha = 160;
}  // namespace

GameScene_Base::GameScene_Base() = default;

GameScene_Base::~GameScene_Base() {
    // The engine lets the old scene go only after the new one has entered, so the pointer is
    // cleared only while it still names this scene.
    if (_instance == this) _instance = nullptr;
}

bool GameScene_Base::init() {
    if (!engine::Layer::init()) return false;
    // Screens taller than 2:3 get the 640 x 960 content centred vertically.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A 640 x 1136 window gives (1136 - 960) * 0.5 = 88. At 2:3 or wider the result is zero or
    // negative and the layer stays where it is.
    const double y = (static_cast<double>(win.height) - 1.5 * static_cast<double>(win.width)) * 0.5;
    if (y > 0) setPositionY(getPositionY() + static_cast<float>(y));
    return true;
}

void GameScene_Base::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The set-up below runs once per scene object, so entering again neither adds a second end
    // cover nor reloads the sheet.
    if (isEntered) return;
    _instance = this;
    modalZOrderCounts_ = kModalZOrderStart;
    createEndOverLayer();
    loadTextureAtlasAsync(textureAtlasName);
    // The flag outlives the scene in which the button was clicked, so a scene entered later shows
    // the cover at once. This needs _instance and the cover, both made above.
    if (clickedEndButtonFlag) clickedEndButton();
    isEntered = true;
}

int& GameScene_Base::currentModalZOrderCounts() {
    static int withoutGameScene = kModalZOrderStart;
    // Returned by reference so that callers can change the count. Each scene starts its own again
    // on entry; the static one serves while no scene is registered.
    return _instance ? _instance->modalZOrderCounts_ : withoutGameScene;
}

const AppRoutes& GameScene_Base::appRoutes() const {
    static const AppRoutes none;
    return appRoutes_ ? *appRoutes_ : none;
}

void GameScene_Base::gotoNextScene(engine::Scene* scene) {
    if (!scene) return;
    if (appRoutes_) {
        for (engine::Node* child : scene->getChildren()) {
            auto* layer = dynamic_cast<GameScene_Base*>(child);
            // Layers that already have routes keep them; the others inherit this scene's.
            if (layer && !layer->appRoutes_) layer->setAppRoutes(appRoutes_);
        }
    }
    nextScene = scene;
    // Held until this scene is itself switched away from (see SceneSwitch).
    nextScene->retain();
    LoadingFullScreen_in([this] { replaceScene(); });
}

void GameScene_Base::replaceScene() {
    engine::Director* director = engine::Director::getInstance();
    // Releases the reference the outgoing scene got from gotoNextScene when it was itself the next
    // one.
    SceneSwitch::dropSwitchReference(director->getRunningScene());
    if (nextScene) director->replaceScene(nextScene);
}

void GameScene_Base::sceneSetting(const std::string&) {
    LoadingFullScreen_out(nullptr);
}

void GameScene_Base::loadTextureAtlasAsyncComplete(engine::Texture* texture,
                                                   const std::string& name) {
    // A missing sheet leaves its pictures absent; the scene is still built and uncovered.
    if (texture) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist", texture);
    }
    sceneSetting(name);
}

void GameScene_Base::dispose(const std::string& name) {
    // The name carries no extension: the frames are filed under the .plist and the texture under
    // the .png, so both caches have to be cleared.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
    engine::TextureCache::getInstance()->removeTextureForKey(name + ".png");
}

void GameScene_Base::createEndOverLayer() {
    // Covers the whole visible area, including what lies outside the raised 640 x 960 content.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float raised = getPositionY();
    // With the layer raised by 88 in an 1136 high window, the cover is 1312 high and starts at
    // -88, which puts its lower edge at the bottom of the screen.
    auto* over = engine::LayerColor::create(engine::Color4B{0, 0, 0, kEndOverLayerAlpha}, win.width,
                                            win.height + 2 * raised);
    over->setPosition(0, -raised);
    over->setVisible(false);
    addChild(over, kEndOverLayerZ, kEndOverLayerName);
}

void GameScene_Base::clickedEndButton() {
    // Set before the checks, so a click that finds no scene or no cover still takes effect when
    // the next scene enters.
    clickedEndButtonFlag = true;
    if (!_instance) return;
    engine::Node* over = _instance->getChildByName(kEndOverLayerName);
    if (!over) return;
    over->setVisible(true);
    SceneSwitch::swallowAllTouches(over);
}

void GameScene_Base::showEndAlertDialog() {
    // Only a play still running is paused; on other scenes, or once time is up, the call does
    // nothing.
    if (_instance && _instance->isPlayScene() && !_instance->isTimeup()) _instance->gamePause();
}

void GameScene_Base::updateUserData(int levelDelta, int expDelta, int coinsDelta, int jewelsDelta,
                                    int lifePointsDelta) {
    // All five changes are plain ints, so two swapped arguments would still compile; the order
    // here has to match UserData::update.
    UserData::update(engine::SettingsStore::getInstance(), levelDelta, expDelta, coinsDelta,
                     jewelsDelta, lifePointsDelta);
}
