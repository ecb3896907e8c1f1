/*
 * Shows a launch picture, plays a movie and then moves on to the title scene, all within one
 * layer. createScene() wraps the layer in a scene, and init() sets up the touch area, the player
 * and the picture; a timed action then starts playVideo(). Taps and player events meet in
 * stopVideoAndReplaceScene(), where the `leaving` flag lets the first one through and drops the
 * rest. That last step is also the one place that reads the routes.
 */
#include "game/scenes/OpeningScene.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppRoutes.h"

using namespace engine;

namespace {

constexpr float kPlayerSide = 960;

}  // namespace

Scene* OpeningScene::createScene(const AppRoutes& routes) {
    Scene* scene = Scene::create();
    OpeningScene* layer = create(routes);
    if (!scene || !layer) return nullptr;
    layer->setName(kName);
    scene->addChild(layer);
    return scene;
}

OpeningScene* OpeningScene::create(const AppRoutes& routes) {
    OpeningScene* layer = createAutoreleased<OpeningScene>();
    // The routes are attached after construction, so code that runs inside createAutoreleased()
    // must not count on them.
    if (layer) layer->routes_ = &routes;
    return layer;
}

bool OpeningScene::init() {
    if (!Layer::init()) return false;
    createVideoPlayer();
    return true;
}

void OpeningScene::createVideoPlayer() {
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size size = director->getVisibleSize();
    // The visible area need not start at zero, so its origin is added: origin (0, 60) and size 640
    // x 1136 give the centre (320, 628).
    const Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);

    touchArea = ui::Layout::create();
    touchArea->setBackGroundColor(Color4B{0, 0, 0, 255});
    touchArea->setPosition(origin);
    touchArea->setContentSize(size);
    touchArea->setTouchEnabled(true);
    addChild(touchArea);

    videoPlayer = VideoPlayer::create();
    videoPlayer->setContentSize(Size(kPlayerSide, kPlayerSide));
    videoPlayer->setPosition(centre);
    videoPlayer->setKeepAspectRatioEnabled(true);
    videoPlayer->addEventListener([this](VideoPlayer* sender, VideoPlayer::EventType event) {
        videoEventCallback(sender, event);
    });
    addChild(videoPlayer);

    Texture* pictureTexture = TextureCache::getInstance()->addImage(kLaunchPicture);
    Sprite* picture = pictureTexture ? Sprite::createWithTexture(pictureTexture) : nullptr;
    // A missing picture is no failure: the movie starts at once, without the two-second delay.
    if (!picture) {
        playVideo();
        return;
    }
    picture->setPosition(centre);
    // Added last, so at equal order it is drawn over the black area and the player until the delay
    // ends.
    addChild(picture);
    // Run by the layer rather than the picture: taking the picture away stops its own actions.
    runAction(Sequence::create(DelayTime::create(kLaunchPictureSeconds),
                               CallFunc::create([this, picture] {
                                   picture->removeFromParent();
                                   TextureCache::getInstance()->removeTextureForKey(kLaunchPicture);
                                   playVideo();
                               })));
}

void OpeningScene::playVideo() {
    playing = true;
    videoPlayer->setFileName(kMovie);
    videoPlayer->play();
    // The tap listener is attached here and not in createVideoPlayer(), so a tap during the launch
    // picture skips nothing.
    touchArea->addTouchEventListener(
        [this](Ref* sender, ui::TouchEventType event) { touchEvent_videoPlayer(sender, event); });
}

void OpeningScene::stopVideoAndReplaceScene() {
    // A tap, the movie's end and the return to the foreground can all arrive; one leads on.
    if (leaving) return;
    // Set before stop(), so that a player event raised while stopping finds the guard closed and
    // cannot replace the scene twice.
    leaving = true;
    touchArea->setTouchEnabled(false);
    videoPlayer->stop();
    AudioSystem::getInstance().stopBackgroundMusic();
    // The one line the game prints on its own: it tells a watcher that the opening got here.
    std::puts("quorvel: the opening has finished; leading on to the title scene");
    // Output to a pipe or a file is buffered in blocks; without the flush the line could reach its
    // reader much later.
    std::fflush(stdout);
    Scene* next =
        routes_ && routes_->title ? routes_->title(GameScene_Base::SceneType::Opening) : nullptr;
    if (next) Director::getInstance()->replaceScene(routes_->hand(next));
}

void OpeningScene::touchEvent_videoPlayer(Ref*, ui::TouchEventType event) {
    if (event == ui::TouchEventType::Ended) stopVideoAndReplaceScene();
}

void OpeningScene::videoEventCallback(VideoPlayer*, VideoPlayer::EventType event) {
    if (event == VideoPlayer::EventType::Paused || event == VideoPlayer::EventType::Completed) {
        stopVideoAndReplaceScene();
    }
}
