/*
 * Pulls compressed packets from a media file, decodes one video stream and hands out RGBA pictures
 * with times in seconds. open builds a complete State and stores it in s_ only on success, so the
 * other methods need only a null test before using the codec and format contexts. nextFrame asks
 * the decoder for a picture first and feeds it packets only when it has none ready. Once the
 * finished flag is set, further calls return false until open succeeds on a new State.
 */
#include "engine/media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace engine {

// Owns every FFmpeg object of one open file. The release functions accept null, so a State that
// open abandons halfway is freed by the same destructor.
struct VideoDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool drained = false;  // the file has no more packets; the decoder is being flushed
    bool finished = false;
    double timeBase = 0;
    double interval = 1.0 / 30;
    std::int64_t framesOut = 0;
    // Size and pixel format that sws was built for; nextFrame compares them with each picture.
    int swsW = 0, swsH = 0, swsFmt = -1;

    ~State() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder() = default;
// Defined here because destroying the unique_ptr needs the complete State type, which the header
// only declares.
VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::close() {
    s_.reset();
}
bool VideoDecoder::isOpen() const {
    return s_ != nullptr;
}
int VideoDecoder::width() const {
    return s_ ? s_->codec->width : 0;
}
int VideoDecoder::height() const {
    return s_ ? s_->codec->height : 0;
}
double VideoDecoder::frameInterval() const {
    return s_ ? s_->interval : 1.0 / 30;
}

double VideoDecoder::duration() const {
    // The container's duration counts in AV_TIME_BASE units, so 2500000 gives 2.5 seconds. An
    // unknown duration is a negative marker and also ends up as 0.
    if (!s_ || s_->format->duration <= 0) return 0;
    return static_cast<double>(s_->format->duration) / AV_TIME_BASE;
}

bool VideoDecoder::open(const std::string& path) {
    close();
    // This setting applies to the whole process, not just to this decoder.
    av_log_set_level(AV_LOG_QUIET);
    auto s = std::make_unique<State>();
    if (avformat_open_input(&s->format, path.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(s->format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->stream < 0 || !decoder) return false;
    AVStream* st = s->format->streams[s->stream];
    s->codec = avcodec_alloc_context3(decoder);
    if (!s->codec || avcodec_parameters_to_context(s->codec, st->codecpar) < 0) return false;
    s->codec->thread_count = 1;
    if (avcodec_open2(s->codec, decoder, nullptr) < 0) return false;
    if (s->codec->width <= 0 || s->codec->height <= 0 || s->codec->width > kMaxVideoSide ||
        s->codec->height > kMaxVideoSide)
        return false;
    s->timeBase = av_q2d(st->time_base);
    AVRational rate = av_guess_frame_rate(s->format, st, nullptr);
    if (rate.num > 0 && rate.den > 0) {
        double fps = av_q2d(rate);
        // A rate outside this range leaves the default of 1/30 in place. A rate of 30000/1001
        // gives about 0.0334 seconds.
        if (fps > 0.5 && fps <= 240) s->interval = 1.0 / fps;
    }
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame) return false;
    s_ = std::move(s);
    return true;
}

bool VideoDecoder::nextFrame(VideoFrame& out) {
    if (!s_ || s_->finished) return false;
    State& s = *s_;
    // One packet need not yield one picture, since a decoder may hold several back for reordering.
    // The loop therefore alternates between receiving and feeding until a picture comes out or the
    // stream ends.
    for (;;) {
        int rc = avcodec_receive_frame(s.codec, s.frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) {
            s.finished = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            s.finished = true;
            return false;
        }
        // After the flush no more input can follow, so a decoder still asking for some ends the
        // stream here instead of looping forever.
        if (s.drained) {
            s.finished = true;
            return false;
        }
        // Feed the decoder the next packet of our stream (or the flush at the end).
        for (;;) {
            int r = av_read_frame(s.format, s.packet);
            if (r < 0) {
                s.drained = true;
                // A null packet puts the decoder into draining mode, and the outer loop then
                // collects the pictures it still holds.
                avcodec_send_packet(s.codec, nullptr);
                break;
            }
            if (s.packet->stream_index != s.stream) {
                av_packet_unref(s.packet);
                continue;
            }
            int sent = avcodec_send_packet(s.codec, s.packet);
            av_packet_unref(s.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) continue;  // a damaged packet: skip it
            break;
        }
    }

    const int w = s.frame->width, h = s.frame->height;
    // The size is checked again for each picture because it can change within a stream and differ
    // from what open accepted. out is still untouched at this point.
    if (w <= 0 || h <= 0 || w > kMaxVideoSide || h > kMaxVideoSide) {
        av_frame_unref(s.frame);
        s.finished = true;
        return false;
    }
    // The converter is kept between pictures and rebuilt only when the size or pixel format
    // changes.
    if (!s.sws || s.swsW != w || s.swsH != h || s.swsFmt != s.frame->format) {
        sws_freeContext(s.sws);
        s.sws = sws_getContext(w, h, static_cast<AVPixelFormat>(s.frame->format), w, h,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        s.swsW = w;
        s.swsH = h;
        s.swsFmt = s.frame->format;
        if (!s.sws) {
            av_frame_unref(s.frame);
            s.finished = true;
            return false;
        }
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    // Rows are packed without padding, so a picture 640 wide has a stride of 2560 bytes.
    int dstStride[4] = {w * 4, 0, 0, 0};
    sws_scale(s.sws, s.frame->data, s.frame->linesize, 0, h, dst, dstStride);

    std::int64_t pts = s.frame->best_effort_timestamp;
    // Without a timestamp, the time is estimated from the pictures already delivered: after 45 at
    // 1/30 second each, it is 1.5.
    double t = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * s.timeBase
                                     : static_cast<double>(s.framesOut) * s.interval;
    AVStream* st = s.format->streams[s.stream];
    // Only real timestamps are shifted, as the estimate already counts from zero. With a time base
    // of 1/90000, a timestamp of 183000 and a start of 3000 give 2.0 seconds.
    if (st->start_time != AV_NOPTS_VALUE && pts != AV_NOPTS_VALUE)
        t -= static_cast<double>(st->start_time) * s.timeBase;
    out.time = t < 0 ? 0 : t;
    ++s.framesOut;
    av_frame_unref(s.frame);
    return true;
}

}  // namespace engine
