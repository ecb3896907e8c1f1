#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What a layout file says, before any node exists: the reader fills it, the loader builds
// nodes from it and the build-time checker inspects it without a screen.
enum class LayoutKind : std::uint8_t {
    Node,
    Sprite,
    ImageView,
    Button,
    CheckBox,
    Text,
    TextBMFont,
    Layout,
    ListView,
    LoadingBar,
    ParticleSystem,
};

const char* layoutKindName(LayoutKind kind);
std::optional<LayoutKind> layoutKindFromName(const std::string& name);

enum class TextHAlign : std::uint8_t { Left, Center, Right };
enum class TextVAlign : std::uint8_t { Top, Center, Bottom };

struct LayoutNodeData {
    LayoutKind kind = LayoutKind::Node;
    std::string name;
    int tag = -1;
    int z = 0;
    Vec2 position;
    std::optional<Vec2> anchor;  // unset: the kind's own default
    std::optional<Size> size;    // unset: the picture's or text's own size
    Vec2 scale{1, 1};
    float rotation = 0;
    std::uint8_t opacity = 255;
    Color3B color = Color3B::white();
    bool visible = true;
    bool cascadeOpacity = true;
    bool enabled = true;
    std::optional<bool> touchEnabled;
    bool swallowTouches = true;

    // Pictures: `image` for Sprite, ImageView and LoadingBar; the three button states;
    // the check box's box and tick.
    std::string image;
    std::string normal, pressed, disabled;
    std::string background, cross;
    bool selected = false;
    bool additive = false;
    bool flipX = false, flipY = false;
    bool zoomOnPress = false;  // screens switch it on for the buttons they bind

    // Texts (Text, TextBMFont, Button title).
    std::string text;
    std::string font;
    float fontSize = 24;
    Color3B textColor = Color3B::white();
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    std::optional<Color3B> outlineColor;
    int outlineSize = 0;

    // Containers and bars.
    std::optional<Color4B> backgroundColor;
    bool clipping = false;
    float itemsMargin = 0;
    bool bounce = true;
    float percent = 100;
    bool barFromRight = false;
    std::string file;  // particle definition

    std::vector<LayoutNodeData> children;
};

enum class TimelineProperty : std::uint8_t { Position, Scale, Rotation, Opacity, Visible };
enum class TimelineEase : std::uint8_t { Linear, In, Out, InOut, Step };

struct TimelineKey {
    int frame = 0;
    // Position and scale use both; rotation, opacity and visibility (0 or 1) use x.
    Vec2 value;
    TimelineEase ease = TimelineEase::Linear;
};

struct TimelineTrack {
    std::string node;  // name path from the root; empty is the root
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;  // strictly increasing frames
};

struct TimelineData {
    int duration = 0;
    std::vector<TimelineTrack> tracks;
};

struct LayoutData {
    LayoutNodeData root;
    std::optional<TimelineData> timeline;
};

// The value of a track at a (possibly fractional) frame: the first key's value before it,
// the last key's after it, interpolated with the later key's easing in between.
Vec2 sampleTrack(const TimelineTrack& track, float frame);

}  // namespace engine
