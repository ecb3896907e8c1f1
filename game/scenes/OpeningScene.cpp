#include "game/scenes/OpeningScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/SceneRegistry.h"

using namespace engine;

namespace {

OpeningScene::FollowUp& followUpSlot() {
    static OpeningScene::FollowUp slot = OpeningScene::defaultFollowUp;
    return slot;
}

constexpr float kPlayerSide = 960;

const SceneRegistration kRegistration("opening", [] { return OpeningScene::createScene(); });

}  // namespace

void OpeningScene::setFollowUp(FollowUp followUp) {
    followUpSlot() = followUp ? std::move(followUp) : FollowUp(defaultFollowUp);
}

Scene* OpeningScene::defaultFollowUp() {
    return SceneRegistry::instance().create("title");
}

Scene* OpeningScene::createScene() {
    Scene* scene = Scene::create();
    OpeningScene* layer = create();
    if (!scene || !layer) return nullptr;
    layer->setName(kName);
    scene->addChild(layer);
    return scene;
}

OpeningScene* OpeningScene::create() {
    return createAutoreleased<OpeningScene>();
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
    if (!picture) {
        playVideo();
        return;
    }
    picture->setPosition(centre);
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
    touchArea->addTouchEventListener(
        [this](Ref* sender, ui::TouchEventType event) { touchEvent_videoPlayer(sender, event); });
}

void OpeningScene::stopVideoAndReplaceScene() {
    // A tap, the movie's end and the return to the foreground can all arrive; one leads on.
    if (leaving) return;
    leaving = true;
    touchArea->setTouchEnabled(false);
    videoPlayer->stop();
    AudioSystem::getInstance().stopBackgroundMusic();
    if (Scene* next = followUpSlot()()) Director::getInstance()->replaceScene(next);
}

void OpeningScene::touchEvent_videoPlayer(Ref*, ui::TouchEventType event) {
    if (event == ui::TouchEventType::Ended) stopVideoAndReplaceScene();
}

void OpeningScene::videoEventCallback(VideoPlayer*, VideoPlayer::EventType event) {
    if (event == VideoPlayer::EventType::Paused || event == VideoPlayer::EventType::Completed) {
        stopVideoAndReplaceScene();
    }
}
