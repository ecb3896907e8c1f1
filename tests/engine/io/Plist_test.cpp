/*
 * Checks the property list parser on a realistic sprite sheet, on repeated keys and on malformed
 * text, together with the helpers that turn strings such as {1,2} into points, sizes and
 * rectangles. Parsing gives a tree of PlistValue nodes that is walked with [] and at(), and a
 * failed lookup yields an invalid node that can be walked further. Malformed documents come back
 * as an invalid root, and malformed geometry as an empty optional.
 */
#include "engine/io/Plist.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/PlistGeometry.h"

namespace engine {
namespace {

// The sheet mixes the forms the reader has to accept: nested dictionaries, each kind of scalar, an
// escaped ampersand, an empty dict, and one frame rectangle written with spaces between its
// numbers.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>Common_bear1.png</key>
    <dict>
      <key>frame</key><string>{{2,2},{120,96}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{120,96}}</string>
      <key>sourceSize</key><string>{120,96}</string>
    </dict>
    <key>Common_bee.png</key>
    <dict>
      <key>frame</key><string>{ {126, 2}, {40, 30} }</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{40,30}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>realTextureFileName</key><string>Common.png</string>
    <key>size</key><string>{256,128}</string>
    <key>textureFileName</key><string>Common.png</string>
    <key>scale</key><real>0.5</real>
    <key>created</key><date>2026-01-02T03:04:05Z</date>
    <key>blob</key><data>AAEC</data>
    <key>names</key><array><string>a &amp; b</string><integer>-7</integer><dict/></array>
  </dict>
</dict>
</plist>
)";

TEST(Plist, ReadsASpriteSheetWithFramesAndMetadataInFileOrder) {
    PlistValue root = parsePlist(kSheet);
    ASSERT_TRUE(root.isDict());

    const PlistValue& frames = root["frames"];
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.entries()[0].first, "Common_bear1.png");
    EXPECT_EQ(frames.entries()[1].first, "Common_bee.png");

    const PlistValue& bear = frames["Common_bear1.png"];
    // The geometry helpers return an optional, so comparing with a plain value also fails if the
    // text was rejected.
    EXPECT_EQ(parsePlistRect(bear["frame"].asString()), (Rect{2, 2, 120, 96}));
    EXPECT_EQ(parsePlistSize(bear["sourceSize"].asString()), (Size{120, 96}));
    EXPECT_EQ(parsePlistPoint(bear["offset"].asString()), (Vec2{0, 0}));
    // The fallback is the opposite of the stored value, here and for the bee, so a missing or
    // mistyped entry could not pass by luck.
    EXPECT_FALSE(bear["rotated"].asBool(true));
    EXPECT_TRUE(frames["Common_bee.png"]["rotated"].asBool(false));
    EXPECT_EQ(parsePlistRect(frames["Common_bee.png"]["frame"].asString()), (Rect{126, 2, 40, 30}));

    const PlistValue& meta = root["metadata"];
    EXPECT_EQ(meta["format"].type(), PlistValue::Type::Integer);
    EXPECT_EQ(meta["format"].asInt(), 2);
    EXPECT_EQ(meta["textureFileName"].asString(), "Common.png");
    EXPECT_DOUBLE_EQ(meta["scale"].asDouble(), 0.5);
    // Dates and data come back as the text of the element; the base64 is not decoded.
    EXPECT_EQ(meta["created"].asString(), "2026-01-02T03:04:05Z");
    EXPECT_EQ(meta["blob"].asString(), "AAEC");
    const PlistValue& names = meta["names"];
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.at(0).asString(), "a & b");
    EXPECT_EQ(names.at(1).asInt(), -7);
    EXPECT_TRUE(names.at(2).isDict());

    // Missing members chain to Invalid without crashing.
    EXPECT_FALSE(root["nope"]["deeper"].at(3).isValid());
    EXPECT_EQ(root["nope"].asInt(42), 42);
}

TEST(Plist, DuplicateKeyKeepsTheLaterValueAndItsFirstPosition) {
    PlistValue root = parsePlist(
        "<plist><dict><key>a</key><integer>1</integer><key>b</key><true/>"
        "<key>a</key><integer>3</integer></dict></plist>");
    // The second value for a replaces the 1 in its old slot, so the dictionary has two entries and
    // a still stands before b.
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root.entries()[0].first, "a");
    EXPECT_EQ(root["a"].asInt(), 3);
}

TEST(Plist, MalformedInputGivesAnInvalidValue) {
    const std::string deep = std::string(2000, '[');
    // These arrays are balanced and otherwise well formed, but five levels deeper than
    // kMaxPlistDepth, so it is the depth limit that has to reject them.
    std::string nested;
    for (int i = 0; i < kMaxPlistDepth + 5; ++i) nested += "<array>";
    for (int i = 0; i < kMaxPlistDepth + 5; ++i) nested += "</array>";
    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key></dict></plist>",                       // key without value
        "<plist><dict><integer>1</integer></dict></plist>",               // value without key
        "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",  // bad integer
        "<plist><integer>99999999999999999999999</integer></plist>",      // out of range
        "<plist><real>1e999</real></plist>",
        "<plist><real></real></plist>",
        "<plist><dict><key>a</key><string>x</string>stray</dict></plist>",
        "<plist><array><widget/></array></plist>",  // unknown element
        "<plist><string>a<b/></string></plist>",    // element inside text
        "<plist><true/><false/></plist>",           // two roots
        "<plist></plist>",
        "<plist><dict><key>a</key><string>unterminated</dict></plist>",
        nested,
    };
    for (const std::string& text : cases) {
        // Only the first 80 characters go into the message, which keeps the deeply nested case
        // readable.
        EXPECT_FALSE(parsePlist(text).isValid()) << text.substr(0, 80);
    }
}

TEST(Plist, GeometryStringsRejectAnythingButTheirShape) {
    // Signs, fractions and exponents are accepted in a coordinate: 3e1 is read as 30.
    EXPECT_EQ(parsePlistRect("{{-1.5,2},{3e1,4}}"), (Rect{-1.5f, 2, 30, 4}));
    // The whole string must match, with the grouping braces closed and nothing behind them.
    // Numbers have to be finite as well: nan is refused, and so is 1e99, which a double could hold
    // but a float could not.
    const char* badRects[] = {"",          "{{1,2},{3}}",   "{{1,2},{3,4}",    "{{1,2},{3,4}}x",
                              "{1,2,3,4}", "{{a,2},{3,4}}", "{{1,2},{3,nan}}", "{{1,2},{3,1e99}}"};
    for (const char* t : badRects) EXPECT_FALSE(parsePlistRect(t).has_value()) << t;
    EXPECT_FALSE(parsePlistPoint("{1}").has_value());
    EXPECT_FALSE(parsePlistPoint("{{1,2},{3,4}}").has_value());
}

}  // namespace
}  // namespace engine
