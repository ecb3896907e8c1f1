/*
 * Feeds JSON text straight to the layout reader, with no files or nodes involved, and compares the
 * plain data it returns. Good input yields a tree plus an optional timeline; bad input yields an
 * empty result and a message that says where the fault is. The last test samples a hand-made
 * track, which shows how values are worked out between keys.
 */
#include <gtest/gtest.h>

#include "engine/layout/LayoutReader.h"

namespace engine {
namespace {

TEST(LayoutReader, ReadsTreePropertiesAndTimeline) {
    // Besides the comment, the trailing commas after outlineSize, the last child and the children
    // array are deliberate: strict JSON would refuse them.
    const char* text = R"({
      // hand-written files may carry comments and trailing commas
      "layout": 1,
      "root": {
        "name": "ModalLayer_UI", "size": [640, 960],
        "children": [
          { "kind": "Layout", "name": "BlackFilter", "backgroundColor": "#00000080", "touchEnabled": true },
          { "kind": "Button", "name": "OKButton", "position": [320, 200], "normal": "b.png",
            "pressed": "b2.png", "title": "OK", "scale": 1.5, "rotation": 30, "opacity": 128,
            "color": [10, 20, 30], "z": 3, "tag": 7, "visible": false },
          { "kind": "Text", "name": "Msg", "text": "こんにちは", "fontSize": 30, "hAlign": "center",
            "vAlign": "bottom", "outlineColor": "#FF8800", "outlineSize": 2, },
        ],
      },
      "timeline": { "duration": 30, "tracks": [
        { "node": "OKButton", "property": "visible", "keys": [ {"frame": 0, "value": true}, {"frame": 30, "value": false} ] },
        { "node": "OKButton", "property": "scale", "keys": [ {"frame": 10, "value": 2, "ease": "out"} ] } ] }
    })";
    std::string error;
    auto data = LayoutReader::parse(text, &error);
    // Ends the test on failure, because the lines below dereference the result.
    ASSERT_TRUE(data) << error;
    const auto& root = data->root;
    // The root gives no kind, and Node is what a missing kind means.
    EXPECT_EQ(root.kind, LayoutKind::Node);
    EXPECT_EQ(root.name, "ModalLayer_UI");
    ASSERT_EQ(root.children.size(), 3u);
    const auto& filter = root.children[0];
    EXPECT_EQ(filter.kind, LayoutKind::Layout);
    ASSERT_TRUE(filter.backgroundColor);
    // The last two hex digits are alpha: 80 is 128.
    EXPECT_EQ(*filter.backgroundColor, (Color4B{0, 0, 0, 128}));
    // Optional, so a layout that says nothing about touch can be told apart from one that says
    // false.
    EXPECT_EQ(filter.touchEnabled, std::optional<bool>(true));
    const auto& b = root.children[1];
    EXPECT_EQ(b.kind, LayoutKind::Button);
    EXPECT_EQ(b.position, (Vec2{320, 200}));
    // A single number scales both axes; timeline scale keys follow the same rule, so 2 becomes (2,
    // 2).
    EXPECT_EQ(b.scale, (Vec2{1.5f, 1.5f}));
    EXPECT_EQ(b.text, "OK");
    EXPECT_EQ(b.normal, "b.png");
    EXPECT_EQ(b.opacity, 128);
    EXPECT_EQ(b.color, (Color3B{10, 20, 30}));
    EXPECT_EQ(b.z, 3);
    EXPECT_EQ(b.tag, 7);
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(b.touchEnabled, std::optional<bool>(true));  // a button takes touches by default
    const auto& t = root.children[2];
    EXPECT_EQ(t.text, "こんにちは");
    EXPECT_EQ(t.hAlign, TextHAlign::Center);
    EXPECT_EQ(t.vAlign, TextVAlign::Bottom);
    EXPECT_EQ(t.outlineColor, std::optional<Color3B>(Color3B{255, 136, 0}));
    ASSERT_TRUE(data->timeline);
    // The checks below index both tracks, so the count must be right first.
    ASSERT_EQ(data->timeline->tracks.size(), 2u);
    // Visibility never interpolates, whatever the key says.
    EXPECT_EQ(data->timeline->tracks[0].keys[1].ease, TimelineEase::Step);
    EXPECT_EQ(data->timeline->tracks[1].keys[0].value, (Vec2{2, 2}));
}

TEST(LayoutReader, RejectsMalformedFilesWithThePlace) {
    struct Case {
        const char* text;
        const char* expected;  // part of the message
    };
    // Messages carry the node's path where there is one, as in "R/A". A misspelled key is an
    // error, so a typo such as "posiiton" cannot silently leave a node at its default. The 1e300
    // scale is finite as a double but too large for a float. Key frames must rise strictly and lie
    // within the duration: 5 after 5 fails, and so does 11 in a timeline of 10.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"[1]", "must be an object"},
        {R"({"root": {}})", "\"layout\": 1"},
        {R"({"layout": 1})", "\"root\" is missing"},
        {R"({"layout": 1, "root": {"kind": "Buton", "name": "X"}})", "X: unknown kind \"Buton\""},
        {R"({"layout": 1, "root": {"name": "R", "children": [{"name": "A", "posiiton": [1, 2]}]}})",
         "R/A: unknown key \"posiiton\""},
        {R"({"layout": 1, "root": {"opacity": 300}})", "opacity"},
        {R"({"layout": 1, "root": {"position": [1]}})", "position"},
        {R"({"layout": 1, "root": {"color": "#12345"}})", "color"},
        {R"({"layout": 1, "root": {"scale": 1e300}})", "scale"},
        {R"({"layout": 1, "root": {}, "timeline": {"duration": 10, "tracks": [{"node": "", "property": "position",
            "keys": [{"frame": 5, "value": [0, 0]}, {"frame": 5, "value": [1, 1]}]}]}})",
         "strictly increasing"},
        {R"({"layout": 1, "root": {}, "timeline": {"duration": 10, "tracks": [{"node": "", "property": "position",
            "keys": [{"frame": 11, "value": [0, 0]}]}]}})",
         "outside 0..10"},
        {R"({"layout": 1, "root": {}, "timeline": {"duration": 10, "tracks": [{"node": "", "property": "skew",
            "keys": [{"frame": 1, "value": 0}]}]}})",
         "unknown property"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LayoutReader::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(LayoutReader, RejectsTreesDeeperThanTheLimitWithoutRecursingForever) {
    std::string text = R"({"layout": 1, "root": )";
    // Far beyond any sensible layout, and deep enough that a reader without a limit could exhaust
    // the stack.
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    // Closes as many levels as were opened. The text is well-formed JSON, so depth is its only
    // fault and the error must say so.
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "}";
    std::string error;
    EXPECT_FALSE(LayoutReader::parse(text, &error));
    EXPECT_NE(error.find("too deep"), std::string::npos) << error;
}

// The ease of a key governs the stretch that leads up to it. Frame 15 is halfway from 10 to 20,
// giving half of (100, 50). Frame 25 leads to a step key, so the value of frame 20 stays until
// frame 30 is reached. Before the first key and after the last one, the nearest key's value holds.
TEST(TimelineSampling, HoldsEndsAndInterpolatesWithTheLaterKeysEase) {
    TimelineTrack t;
    t.keys = {{10, {0, 0}, TimelineEase::Linear},
              {20, {100, 50}, TimelineEase::Linear},
              {30, {0, 0}, TimelineEase::Step}};
    EXPECT_EQ(sampleTrack(t, 0), (Vec2{0, 0}));
    EXPECT_EQ(sampleTrack(t, 15), (Vec2{50, 25}));
    EXPECT_EQ(sampleTrack(t, 25), (Vec2{100, 50}));  // step holds the earlier value
    EXPECT_EQ(sampleTrack(t, 30), (Vec2{0, 0}));
    EXPECT_EQ(sampleTrack(t, 99), (Vec2{0, 0}));
}

}  // namespace
}  // namespace engine
