#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/layout/LayoutData.h"

namespace engine {

class Node;

// Plays a layout's timeline on the node tree built from the same layout: run it on the
// layout's root (root->runAction(timeline)), then gotoFrameAndPlay. Frames advance at 60 per
// second with the frame time; every tracked node gets its values for the current frame, the
// end frame's values are applied exactly, and the last-frame callback runs once per pass.
class LayoutTimeline : public Action {
  public:
    static constexpr float kFramesPerSecond = 60.0f;

    static LayoutTimeline* create(std::shared_ptr<const TimelineData> data);

    void gotoFrameAndPlay(int startFrame) { gotoFrameAndPlay(startFrame, duration(), false); }
    void gotoFrameAndPlay(int startFrame, bool loop) {
        gotoFrameAndPlay(startFrame, duration(), loop);
    }
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    void setLastFrameCallFunc(std::function<void()> callback) { lastFrame_ = std::move(callback); }

    int duration() const { return data_ ? data_->duration : 0; }
    float getCurrentFrame() const { return frame_; }
    bool isPlaying() const { return playing_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    Action* clone() const override;

  private:
    void bind();
    void apply(float frame);

    std::shared_ptr<const TimelineData> data_;
    std::vector<RefPtr<Node>> nodes_;  // one per track; null where the path finds nothing
    bool bound_ = false;
    float frame_ = 0;
    int start_ = 0;
    int end_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool done_ = false;
    std::function<void()> lastFrame_;
};

}  // namespace engine
