#pragma once

#include <functional>

#include "engine/media/VideoPlayer.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
}

// The first scene of every launch: the launch picture for two seconds, then the opening
// movie full screen. A tap, the movie's end or a pause of the player leads on, once, to the
// follow-up scene (the title scene, which registers itself as "title").
class OpeningScene : public engine::Layer {
  public:
    // Builds the scene that leads on from the opening; null leaves the opening on screen.
    using FollowUp = std::function<engine::Scene*()>;

    static engine::Scene* createScene();
    static OpeningScene* create();

    // The follow-up in use; by default the scene registered as "title", if any.
    static void setFollowUp(FollowUp followUp);
    static engine::Scene* defaultFollowUp();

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
    engine::ui::Layout* touchArea = nullptr;
    engine::VideoPlayer* videoPlayer = nullptr;
    bool playing = false;
    bool leaving = false;
};
