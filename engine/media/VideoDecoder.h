#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One decoded picture: RGBA8, row 0 at the top, with its presentation time in seconds from
// the start of the stream.
struct VideoFrame {
    int width = 0;
    int height = 0;
    double time = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads the first video stream of a file (any container and codec libavformat/libavcodec
// know) and converts its pictures to RGBA at the stream's size. Not thread-safe: one thread
// at a time (the video player's decoder thread). Malformed files end the stream early; they
// never crash.
class VideoDecoder {
  public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False when the file is missing, has no video stream or no decoder for it.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    int width() const;
    int height() const;
    // Seconds, from the container (0 when it does not say).
    double duration() const;
    // Seconds between pictures (from the stream's frame rate; 1/30 when unknown).
    double frameInterval() const;

    // Decodes the next picture into `frame` (reusing its buffer). False at the end of the
    // stream or on an unrecoverable error.
    bool nextFrame(VideoFrame& frame);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// Pictures larger than this on either side are refused (a hostile header cannot make the
// player allocate without bound).
constexpr int kMaxVideoSide = 4096;

}  // namespace engine
