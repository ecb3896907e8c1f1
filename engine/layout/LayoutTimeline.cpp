/*
 * Moves a frame counter through a clamped range and writes sampled track values to the matching
 * nodes. Both goto calls and step end in apply, which reads the tracks and nodes_ by the same
 * index, so bind must fill nodes_ first. A goto call made before there is a target only sets the
 * counter and state; startWithTarget binds later, and a step while playing then writes the values.
 */
#include "engine/layout/LayoutTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"

namespace engine {

LayoutTimeline* LayoutTimeline::create(std::shared_ptr<const TimelineData> data) {
    auto* t = new LayoutTimeline();
    t->data_ = std::move(data);
    t->end_ = t->duration();
    t->autorelease();
    return t;
}

// The copy shares the track data and copies the callback, but not the range, position or playing
// state, so it needs its own goto call.
Action* LayoutTimeline::clone() const {
    LayoutTimeline* t = create(data_);
    t->lastFrame_ = lastFrame_;
    return t;
}

void LayoutTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bound_ = false;
    bind();
}

void LayoutTimeline::stop() {
    nodes_.clear();
    bound_ = false;
    Action::stop();
}

void LayoutTimeline::bind() {
    if (bound_ || !target_ || !data_) return;
    nodes_.clear();
    // A path that finds nothing still adds a null entry, which keeps nodes_[i] paired with
    // tracks[i].
    for (const auto& track : data_->tracks)
        nodes_.emplace_back(findNodeByPath(target_, track.node));
    bound_ = true;
}

void LayoutTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    const int d = duration();
    start_ = std::clamp(startFrame, 0, d);
    // The lower bound is the clamped start, so the range is never reversed: with duration 100, a
    // request for 120 to 50 becomes 100 to 100.
    end_ = std::clamp(endFrame, start_, d);
    loop_ = loop;
    frame_ = static_cast<float>(start_);
    playing_ = true;
    done_ = false;
    bind();
    apply(frame_);
}

void LayoutTimeline::gotoFrameAndPause(int frame) {
    frame_ = static_cast<float>(std::clamp(frame, 0, duration()));
    playing_ = false;
    bind();
    apply(frame_);
}

void LayoutTimeline::apply(float frame) {
    if (!bound_ || !data_) return;
    for (std::size_t i = 0; i < data_->tracks.size() && i < nodes_.size(); ++i) {
        Node* n = nodes_[i].get();
        if (!n) continue;
        const TimelineTrack& t = data_->tracks[i];
        Vec2 v = sampleTrack(t, frame);
        switch (t.property) {
            case TimelineProperty::Position:
                n->setPosition(v);
                break;
            case TimelineProperty::Scale:
                n->setScale(v.x, v.y);
                break;
            case TimelineProperty::Rotation:
                n->setRotation(v.x);
                break;
            case TimelineProperty::Opacity:
                // Rounding and clamping come before the cast, which would otherwise wrap: 256
                // would become 0.
                n->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v.x), 0L, 255L)));
                break;
            case TimelineProperty::Visible:
                n->setVisible(v.x >= 0.5f);
                break;
        }
    }
}

void LayoutTimeline::step(float dt) {
    if (!playing_ || done_) return;
    frame_ += std::max(dt, 0.0f) * kFramesPerSecond;
    if (frame_ < static_cast<float>(end_)) {
        apply(frame_);
        return;
    }
    // The end frame is shown exactly, whatever the frame time was.
    frame_ = static_cast<float>(end_);
    apply(frame_);
    // Frames past the end are dropped, not carried into the next pass. A range of one frame
    // finishes even when looping.
    if (loop_ && end_ > start_) {
        frame_ = static_cast<float>(start_);
    } else {
        playing_ = false;
        done_ = true;
    }
    if (lastFrame_) {
        // The callback may stop this timeline or drop the nodes it plays on.
        RefPtr<LayoutTimeline> keep(this);
        // Calling a copy lets the callback replace lastFrame_ without destroying the function
        // being run. The state is already updated, so a goto call made inside it stays in force.
        std::function<void()> cb = lastFrame_;
        cb();
    }
}

}  // namespace engine
