/*
 * Translates layout kinds to and from their names in the file, and works out a timeline track's
 * value between its keys.
 */
#include "engine/layout/LayoutData.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
// Indexed by LayoutKind's numeric value in both directions, so the order must match the enum
// exactly.
constexpr std::array<const char*, 11> kKindNames = {
    "Node",       "Sprite", "ImageView", "Button",     "CheckBox",       "Text",
    "TextBMFont", "Layout", "ListView",  "LoadingBar", "ParticleSystem",
};

float ease(TimelineEase e, float t) {
    switch (e) {
        case TimelineEase::Linear:
            return t;
        case TimelineEase::In:
            return t * t;
        case TimelineEase::Out:
            return t * (2 - t);
        case TimelineEase::InOut:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case TimelineEase::Step:
            // Zero progress holds the earlier key's value for the whole span; the later value
            // appears only when its own frame is reached.
            return 0;
    }
    return t;
}
}  // namespace

const char* layoutKindName(LayoutKind kind) {
    auto i = static_cast<std::size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : "?";
}

std::optional<LayoutKind> layoutKindFromName(const std::string& name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (name == kKindNames[i]) return static_cast<LayoutKind>(i);
    }
    return std::nullopt;
}

Vec2 sampleTrack(const TimelineTrack& track, float frame) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (frame <= static_cast<float>(keys.front().frame)) return keys.front().value;
    if (frame >= static_cast<float>(keys.back().frame)) return keys.back().value;
    // The end tests above guarantee that both neighbours exist. With linear keys at frames 10 and
    // 20 holding x = 0 and 100, frame 15 gives t = 0.5 and x = 50.
    auto next = std::upper_bound(
        keys.begin(), keys.end(), frame,
        [](float f, const TimelineKey& k) { return f < static_cast<float>(k.frame); });
    auto prev = next - 1;
    float span = static_cast<float>(next->frame - prev->frame);
    float t = span > 0 ? (frame - static_cast<float>(prev->frame)) / span : 1.0f;
    float e = ease(next->ease, t);
    return prev->value + (next->value - prev->value) * e;
}

}  // namespace engine
