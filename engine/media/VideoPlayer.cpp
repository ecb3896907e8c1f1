/*
 * Plays a video as a scene node, with a small state machine on the main thread and a worker thread
 * that decodes. play() builds a fresh Decoding block shared with the worker, which fills its ready
 * queue; update() takes pictures from that queue against playTime_, showFrame() returns the
 * previous buffer through spare, and draw() paints the texture made from the last picture taken.
 * The block's mutex guards ready, spare, quit and done, while the state, clock and event queue
 * stay on the main thread. stopDecoding() joins the worker before a playback is replaced or
 * dropped.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Quad.h"

namespace engine {

namespace {
constexpr std::size_t kFramesAhead = 3;
}

struct VideoPlayer::Decoding {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<VideoFrame> ready;
    std::vector<VideoFrame> spare;  // buffers handed back for reuse
    bool quit = false;
    // Set by the worker when nextFrame() fails. Pictures queued earlier are still shown, so the
    // end is reached only when done is set and ready is empty.
    bool done = false;
    // Opened on the main thread before the worker starts and used by the worker alone after that,
    // so it needs no lock.
    VideoDecoder decoder;
};

VideoPlayer* VideoPlayer::create() {
    return createAutoreleased<VideoPlayer>();
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    // Destroying a std::thread that is still joinable terminates the process, so the worker is
    // joined here.
    stopDecoding();
}

bool VideoPlayer::init() {
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();
    return true;
}

void VideoPlayer::setFileName(const std::string& name) {
    fileName_ = name;
}

void VideoPlayer::play() {
    stopDecoding();
    playTime_ = 0;
    lastFrameTime_ = -1;
    framesShown_ = 0;
    texture_.reset();
    openFailed_ = false;
    startDecoding();
    // A failed open still enters Playing, without the Playing event, so that the next update() can
    // turn it into Completed.
    state_ = State::Playing;
    if (!openFailed_) queueEvent(EventType::Playing);
}

void VideoPlayer::pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    queueEvent(EventType::Paused);
}

void VideoPlayer::resume() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    queueEvent(EventType::Playing);
}

void VideoPlayer::stop() {
    if (state_ == State::Idle) return;
    stopDecoding();
    state_ = State::Idle;
    texture_.reset();
    playTime_ = 0;
    queueEvent(EventType::Stopped);
}

void VideoPlayer::onExit() {
    Node::onExit();
    // A player taken off screen gives its thread back at once.
    if (state_ == State::Playing || state_ == State::Paused) {
        stopDecoding();
        state_ = State::Idle;
    }
}

void VideoPlayer::startDecoding() {
    auto d = std::make_shared<Decoding>();
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName_);
    if (path.empty() || !d->decoder.open(path)) {
        openFailed_ = true;
        videoW_ = videoH_ = 0;
        return;
    }
    videoW_ = d->decoder.width();
    videoH_ = d->decoder.height();
    interval_ = d->decoder.frameInterval();
    decoding_ = d;
    worker_ = std::thread([d] {
        for (;;) {
            VideoFrame frame;
            {
                std::unique_lock lock(d->mutex);
                // Sleeps while three pictures are waiting, which bounds memory, and wakes when
                // update() takes one or quit is set.
                d->cv.wait(lock, [&] { return d->quit || d->ready.size() < kFramesAhead; });
                if (d->quit) return;
                if (!d->spare.empty()) {
                    frame = std::move(d->spare.back());
                    d->spare.pop_back();
                }
            }
            // Decoding runs without the lock, so update() can take finished pictures meanwhile.
            bool ok = d->decoder.nextFrame(frame);
            std::lock_guard lock(d->mutex);
            if (!ok) {
                d->done = true;
                d->cv.notify_all();
                return;
            }
            d->ready.push_back(std::move(frame));
            d->cv.notify_all();
        }
    });
}

void VideoPlayer::stopDecoding() {
    if (decoding_) {
        {
            std::lock_guard lock(decoding_->mutex);
            // The flag changes under the mutex; otherwise the worker could test it, miss the
            // notify and sleep forever, and join() would hang.
            decoding_->quit = true;
        }
        decoding_->cv.notify_all();
    }
    if (worker_.joinable()) worker_.join();
    decoding_.reset();
}

void VideoPlayer::showFrame(VideoFrame&& frame) {
    // After the swap, frame holds the previously shown buffer, which goes to spare for the worker
    // to refill.
    std::swap(shown_, frame);
    {
        std::lock_guard lock(decoding_->mutex);
        decoding_->spare.push_back(std::move(frame));
    }
    decoding_->cv.notify_all();
    lastFrameTime_ = shown_.time;
    ++framesShown_;
}

void VideoPlayer::update(float dt) {
    if (state_ == State::Playing) {
        if (openFailed_) {
            state_ = State::Finished;
            queueEvent(EventType::Completed);
        } else if (decoding_) {
            playTime_ += std::max(0.0f, dt);
            bool fresh = false;
            bool finished = false;
            for (;;) {
                VideoFrame next;
                {
                    std::unique_lock lock(decoding_->mutex);
                    // Behind the clock with nothing decoded yet: wait rather than skip, so
                    // the frame shown depends on the frame time only.
                    decoding_->cv.wait(
                        lock, [&] { return !decoding_->ready.empty() || decoding_->done; });
                    if (decoding_->ready.empty()) {
                        finished = true;
                        break;
                    }
                    // The first picture is taken whatever its time. With pictures 1/30 s apart and
                    // a first dt of 0.1, those at 0, 0.033, 0.067 and 0.1 are all taken in one
                    // tick.
                    if (decoding_->ready.front().time > playTime_ + 1e-6 && framesShown_ > 0) break;
                    next = std::move(decoding_->ready.front());
                    decoding_->ready.pop_front();
                }
                decoding_->cv.notify_all();
                showFrame(std::move(next));
                fresh = true;
            }
            // However many pictures this tick went through, only the last one is uploaded.
            if (fresh) {
                if (Renderer* r = Director::getInstance()->getRenderer())
                    texture_ = r->createTexture(shown_.width, shown_.height, shown_.rgba.data(),
                                                fileName_ + "#video");
            }
            // The last picture stays up for its own interval before the video counts as over.
            if (finished && playTime_ + 1e-6 >= std::max(lastFrameTime_, 0.0) + interval_) {
                stopDecoding();
                state_ = State::Finished;
                queueEvent(EventType::Completed);
            }
        }
    }
    if (!events_.empty()) {
        // A listener may call play() or stop(), which append to events_; swapping first keeps the
        // vector being looped over unchanged.
        delivering_.swap(events_);
        RefPtr<VideoPlayer> keep(this);  // a listener may drop the last reference
        for (EventType e : delivering_)
            if (listener_) listener_(this, e);
        delivering_.clear();
    }
}

Rect VideoPlayer::pictureRect() const {
    const Size box = getContentSize();
    if (!keepAspect_ || videoW_ <= 0 || videoH_ <= 0) return Rect(0, 0, box.width, box.height);
    // The smaller ratio makes both sides fit: 1920x1080 in a 400x400 box becomes 400x225, placed
    // 87.5 from the top and bottom.
    const float scale =
        std::min(box.width / static_cast<float>(videoW_), box.height / static_cast<float>(videoH_));
    const float w = static_cast<float>(videoW_) * scale, h = static_cast<float>(videoH_) * scale;
    return Rect((box.width - w) * 0.5f, (box.height - h) * 0.5f, w, h);
}

void VideoPlayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    const Color4B color{drawColor_.r, drawColor_.g, drawColor_.b, drawOpacity_};
    fillQuad(vertices_, nodeToWorld, pictureRect(), Rect(0, 0, 1, 1), color);
    renderer.drawTriangles(texture_.get(), BlendMode::Normal, vertices_, 4, kQuadIndices, 6);
}

}  // namespace engine
