#pragma once

#include <functional>

#include "engine/media/VideoPlayer.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

struct AppRoutes;

namespace engine {
class Scene;
}

// The first scene of every launch: the launch picture for two seconds, then the opening
// movie full screen. A tap, the movie's end or a pause of the player leads on, once, to the
// title scene that the routes make (AppRoutes::title); with no title route the opening ends on
// its black ground.
class OpeningScene : public engine::Layer {
  public:
    // `routes` outlives the scene (the application owns it).
    static engine::Scene* createScene(const AppRoutes& routes);
    static OpeningScene* create(const AppRoutes& routes);

    void createVideoPlayer();
    void playVideo();
    void stopVideoAndReplaceScene();
    void touchEvent_videoPlayer(engine::Ref* sender, engine::ui::TouchEventType event);
    void videoEventCallback(engine::VideoPlayer* sender, engine::VideoPlayer::EventType event);
    bool isPlaying() const { return playing; }

    engine::ui::Layout* getTouchArea() const { return touchArea; }
    engine::VideoPlayer* getVideoPlayer() const { return videoPlayer; }

    static constexpr const char* kName = "OpeningScene";
    static constexpr const char* kLaunchPicture = "launchImageForOnlyAndroid.png";
    static constexpr const char* kMovie = "OpeningMovie/OpeningMovie.mp4";
    static constexpr float kLaunchPictureSeconds = 2.0f;

    bool init() override;

  private:
    const AppRoutes* routes_ = nullptr;
    engine::ui::Layout* touchArea = nullptr;
    engine::VideoPlayer* videoPlayer = nullptr;
    bool playing = false;
    bool leaving = false;
};
