#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/VideoDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Plays a video file inside the node's rectangle, letterboxed when the aspect ratio is kept.
//
// Pictures are decoded a few ahead on a worker thread; which one is shown is decided only by
// the frame time the director hands to update(), so a headless run with a fixed step shows
// the same picture on the same frame every time (update waits for the decoder when it is
// behind, instead of skipping). Events are delivered from update() on the main thread, on
// the tick after the change: a file that cannot be opened reports Completed there.
class VideoPlayer : public Node {
  public:
    enum class EventType { Playing, Paused, Stopped, Completed };
    using EventCallback = std::function<void(VideoPlayer* sender, EventType event)>;

    static VideoPlayer* create();
    VideoPlayer();
    ~VideoPlayer() override;
    bool init() override;

    // A name found through FileUtils, or a path.
    void setFileName(const std::string& name);
    const std::string& getFileName() const { return fileName_; }
    void setKeepAspectRatioEnabled(bool keep) { keepAspect_ = keep; }
    bool isKeepAspectRatioEnabled() const { return keepAspect_; }
    void addEventListener(EventCallback callback) { listener_ = std::move(callback); }

    void play();
    void pause();
    void resume();
    void stop();
    bool isPlaying() const { return state_ == State::Playing; }

    // Size of the video's pictures (0 until opened) and the picture shown now.
    int getVideoWidth() const { return videoW_; }
    int getVideoHeight() const { return videoH_; }
    double getCurrentTime() const { return playTime_; }
    int getFramesShown() const { return framesShown_; }
    const VideoFrame& getShownFrame() const { return shown_; }
    Texture* getTexture() const { return texture_.get(); }
    // Where the picture goes in node space (letterboxed or stretched).
    Rect pictureRect() const;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void onExit() override;

  private:
    enum class State { Idle, Playing, Paused, Finished };
    struct Decoding;  // what the decoder thread shares with the node

    void startDecoding();
    void stopDecoding();
    void queueEvent(EventType e) { events_.push_back(e); }
    void showFrame(VideoFrame&& frame);

    std::string fileName_;
    bool keepAspect_ = true;
    EventCallback listener_;
    State state_ = State::Idle;
    std::vector<EventType> events_;
    std::vector<EventType> delivering_;
    std::shared_ptr<Decoding> decoding_;
    std::thread worker_;
    int videoW_ = 0, videoH_ = 0;
    double interval_ = 1.0 / 30;
    double playTime_ = 0;
    double lastFrameTime_ = -1;
    int framesShown_ = 0;
    bool openFailed_ = false;
    VideoFrame shown_;
    RefPtr<Texture> texture_;
    Vertex vertices_[4] = {};
};

}  // namespace engine
