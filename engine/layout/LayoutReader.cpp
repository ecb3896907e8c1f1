/*
 * Parses a layout's JSON text into LayoutData and refuses the whole text at the first thing it
 * does not accept, be it a wrong type, a value out of range or an unknown key. parse() checks the
 * outer object, then readNode() and readMember() call each other down the node tree, and
 * readTimeline() reads the tracks. The small read functions each check one value and store it. One
 * Context travels through them all and holds the error; a false result means it is set and every
 * caller returns at once.
 */
#include "engine/layout/LayoutReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>

// The JSON library's member iterators predate C++20's reversed comparison operators, which
// clang reports at every comparison in this file.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wambiguous-reversed-operator"
#endif

namespace engine {

namespace {

using Value = rapidjson::Value;

// Collects the first error with the place it happened; every parse step returns false once
// one is set so that the walk unwinds without further work.
struct Context {
    // Empty means that nothing has failed yet, which is how fail() knows whether it is the first.
    std::string error;
    // Always returns false, so that a check can report and leave in one statement: return
    // cx.fail(...).
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = (where.empty() ? std::string("root") : where) + ": " + what;
        return false;
    }
};

bool finite(double v) {
    return std::isfinite(v);
}

// Leaves `out` untouched on failure. The limit applies to both signs and is checked on the double,
// before the narrowing; whole numbers up to 1e7 are still exact in a float, which holds them all
// up to 16,777,216.
bool readNumber(Context& cx, const std::string& where, const char* key, const Value& v,
                float& out) {
    if (!v.IsNumber() || !finite(v.GetDouble()))
        return cx.fail(where, std::string("\"") + key + "\" must be a number");
    double d = v.GetDouble();
    if (std::fabs(d) > 1e7) return cx.fail(where, std::string("\"") + key + "\" is out of range");
    out = static_cast<float>(d);
    return true;
}

bool readInt(Context& cx, const std::string& where, const char* key, const Value& v, int& out) {
    // IsInt also refuses numbers written with a fraction, such as 3.0, and those beyond a 32-bit
    // int.
    if (!v.IsInt()) return cx.fail(where, std::string("\"") + key + "\" must be an integer");
    out = v.GetInt();
    return true;
}

bool readBool(Context& cx, const std::string& where, const char* key, const Value& v, bool& out) {
    if (!v.IsBool()) return cx.fail(where, std::string("\"") + key + "\" must be true or false");
    out = v.GetBool();
    return true;
}

bool readString(Context& cx, const std::string& where, const char* key, const Value& v,
                std::string& out) {
    if (!v.IsString()) return cx.fail(where, std::string("\"") + key + "\" must be a string");
    // The explicit length keeps a string whole even if it contains an escaped zero character.
    out.assign(v.GetString(), v.GetStringLength());
    return true;
}

// The first component may already be stored when the second fails; that does no harm because a
// failed parse hands out no data.
bool readPair(Context& cx, const std::string& where, const char* key, const Value& v, Vec2& out) {
    if (!v.IsArray() || v.Size() != 2)
        return cx.fail(where, std::string("\"") + key + "\" must be [x, y]");
    return readNumber(cx, where, key, v[0], out.x) && readNumber(cx, where, key, v[1], out.y);
}

// Gives 0 to 15 for either letter case, or -1 for a character that is no hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB[AA]" or [r, g, b[, a]] with components 0..255.
bool readColor(Context& cx, const std::string& where, const char* key, const Value& v,
               bool withAlpha, Color4B& out) {
    // Built up front because each failing check below gives the same message, which depends only
    // on whether alpha is allowed.
    std::string msg = std::string("\"") + key + "\" must be " +
                      (withAlpha ? "\"#RRGGBBAA\" or [r, g, b, a]" : "\"#RRGGBB\" or [r, g, b]");
    // The preset 255 in the last place makes a colour opaque when alpha is allowed but left out.
    std::uint8_t c[4] = {255, 255, 255, 255};
    std::size_t n = withAlpha ? 4 : 3;
    if (v.IsString()) {
        std::string s(v.GetString(), v.GetStringLength());
        // Without alpha only 7 characters fit (1 + 2 * 3); with alpha 9 fit, and 7 as well.
        if (s.size() != 1 + 2 * n && !(withAlpha && s.size() == 7)) return cx.fail(where, msg);
        if (s[0] != '#') return cx.fail(where, msg);
        std::size_t count = (s.size() - 1) / 2;
        for (std::size_t i = 0; i < count; ++i) {
            // Component i sits at characters 1 + 2i and 2 + 2i: for "#FF8000" and i = 1 these are
            // '8' and '0', giving 8 * 16 + 0 = 128.
            int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return cx.fail(where, msg);
            c[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    } else if (v.IsArray() && (v.Size() == n || (withAlpha && v.Size() == 3))) {
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            // The range is tested before the cast, which would otherwise wrap 256 round to 0.
            if (!v[i].IsInt() || v[i].GetInt() < 0 || v[i].GetInt() > 255)
                return cx.fail(where, msg);
            c[i] = static_cast<std::uint8_t>(v[i].GetInt());
        }
    } else {
        return cx.fail(where, msg);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Uses the form without alpha, so "#RRGGBBAA" and four-element arrays are refused rather than cut
// short.
bool readColor3(Context& cx, const std::string& where, const char* key, const Value& v,
                Color3B& out) {
    Color4B c;
    if (!readColor(cx, where, key, v, false, c)) return false;
    out = {c.r, c.g, c.b};
    return true;
}

bool readNode(Context& cx, const Value& v, const std::string& where, int depth,
              LayoutNodeData& out);

// Stores one member of a node by its key. Keys are not matched against the node's kind: "percent"
// on a Sprite is checked and stored like any other. A new key needs a branch here, or files that
// use it are refused at the end. For "children" it calls back into readNode().
bool readMember(Context& cx, const std::string& where, const std::string& key, const Value& v,
                int depth, LayoutNodeData& n) {
    const char* k = key.c_str();
    if (key == "kind") return true;  // read first, by readNode
    if (key == "name") return readString(cx, where, k, v, n.name);
    if (key == "tag") return readInt(cx, where, k, v, n.tag);
    if (key == "z") return readInt(cx, where, k, v, n.z);
    if (key == "position") return readPair(cx, where, k, v, n.position);
    // Read into a local first, so that the optional becomes set only by a valid pair; unset has a
    // meaning of its own to the loader.
    if (key == "anchor") {
        Vec2 a;
        if (!readPair(cx, where, k, v, a)) return false;
        n.anchor = a;
        return true;
    }
    if (key == "size") {
        Vec2 s;
        if (!readPair(cx, where, k, v, s)) return false;
        if (s.x < 0 || s.y < 0) return cx.fail(where, "\"size\" must not be negative");
        n.size = Size{s.x, s.y};
        return true;
    }
    if (key == "scale") {
        // One number scales both axes: 2 is the same as [2, 2].
        if (v.IsNumber()) {
            float s = 1;
            if (!readNumber(cx, where, k, v, s)) return false;
            n.scale = {s, s};
            return true;
        }
        return readPair(cx, where, k, v, n.scale);
    }
    if (key == "rotation") return readNumber(cx, where, k, v, n.rotation);
    if (key == "opacity") {
        // Checked as an int before narrowing to eight bits, where -1 would turn into 255.
        if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255)
            return cx.fail(where, "\"opacity\" must be an integer from 0 to 255");
        n.opacity = static_cast<std::uint8_t>(v.GetInt());
        return true;
    }
    if (key == "color") return readColor3(cx, where, k, v, n.color);
    if (key == "visible") return readBool(cx, where, k, v, n.visible);
    if (key == "cascadeOpacity") return readBool(cx, where, k, v, n.cascadeOpacity);
    if (key == "enabled") return readBool(cx, where, k, v, n.enabled);
    // Replaces the default that readNode() may have set from the kind, so an explicit false on a
    // button holds.
    if (key == "touchEnabled") {
        bool b = false;
        if (!readBool(cx, where, k, v, b)) return false;
        n.touchEnabled = b;
        return true;
    }
    if (key == "swallowTouches") return readBool(cx, where, k, v, n.swallowTouches);
    if (key == "image") return readString(cx, where, k, v, n.image);
    if (key == "normal") return readString(cx, where, k, v, n.normal);
    if (key == "pressed") return readString(cx, where, k, v, n.pressed);
    if (key == "disabled") return readString(cx, where, k, v, n.disabled);
    if (key == "background") return readString(cx, where, k, v, n.background);
    if (key == "cross") return readString(cx, where, k, v, n.cross);
    if (key == "selected") return readBool(cx, where, k, v, n.selected);
    if (key == "blend") {
        std::string b;
        if (!readString(cx, where, k, v, b)) return false;
        // Compared exactly, including case; a misspelt mode is an error instead of quietly
        // becoming normal.
        if (b != "normal" && b != "additive")
            return cx.fail(where, "\"blend\" must be \"normal\" or \"additive\"");
        n.additive = b == "additive";
        return true;
    }
    if (key == "flipX") return readBool(cx, where, k, v, n.flipX);
    if (key == "flipY") return readBool(cx, where, k, v, n.flipY);
    if (key == "zoomOnPress") return readBool(cx, where, k, v, n.zoomOnPress);
    // Two spellings of one field; if a node has both, the one later in the file wins.
    if (key == "text" || key == "title") return readString(cx, where, k, v, n.text);
    if (key == "font") return readString(cx, where, k, v, n.font);
    if (key == "fontSize") {
        // Stored before the range test, here as for the outline size and percent; a value that
        // fails the test ends the parse, so it never leaves the reader.
        if (!readNumber(cx, where, k, v, n.fontSize)) return false;
        if (n.fontSize < 1 || n.fontSize > 512)
            return cx.fail(where, "\"fontSize\" must be from 1 to 512");
        return true;
    }
    if (key == "textColor") return readColor3(cx, where, k, v, n.textColor);
    if (key == "hAlign") {
        std::string a;
        if (!readString(cx, where, k, v, a)) return false;
        if (a == "left")
            n.hAlign = TextHAlign::Left;
        else if (a == "center")
            n.hAlign = TextHAlign::Center;
        else if (a == "right")
            n.hAlign = TextHAlign::Right;
        else
            return cx.fail(where, "\"hAlign\" must be \"left\", \"center\" or \"right\"");
        return true;
    }
    if (key == "vAlign") {
        std::string a;
        if (!readString(cx, where, k, v, a)) return false;
        if (a == "top")
            n.vAlign = TextVAlign::Top;
        else if (a == "center")
            n.vAlign = TextVAlign::Center;
        else if (a == "bottom")
            n.vAlign = TextVAlign::Bottom;
        else
            return cx.fail(where, "\"vAlign\" must be \"top\", \"center\" or \"bottom\"");
        return true;
    }
    // Kept separate from the size: a colour alone draws no outline, since the loader looks at
    // outlineSize first.
    if (key == "outlineColor") {
        Color3B c;
        if (!readColor3(cx, where, k, v, c)) return false;
        n.outlineColor = c;
        return true;
    }
    if (key == "outlineSize") {
        if (!readInt(cx, where, k, v, n.outlineSize)) return false;
        if (n.outlineSize < 0 || n.outlineSize > 16)
            return cx.fail(where, "\"outlineSize\" must be from 0 to 16");
        return true;
    }
    if (key == "backgroundColor") {
        // The one node colour read with alpha; "#102030" is accepted and means fully opaque.
        Color4B c;
        if (!readColor(cx, where, k, v, true, c)) return false;
        n.backgroundColor = c;
        return true;
    }
    if (key == "clipping") return readBool(cx, where, k, v, n.clipping);
    if (key == "itemsMargin") return readNumber(cx, where, k, v, n.itemsMargin);
    if (key == "bounce") return readBool(cx, where, k, v, n.bounce);
    if (key == "percent") {
        if (!readNumber(cx, where, k, v, n.percent)) return false;
        if (n.percent < 0 || n.percent > 100)
            return cx.fail(where, "\"percent\" must be from 0 to 100");
        return true;
    }
    if (key == "direction") {
        std::string d;
        if (!readString(cx, where, k, v, d)) return false;
        if (d != "left" && d != "right")
            return cx.fail(where, "\"direction\" must be \"left\" or \"right\"");
        // Names the side the bar starts from: "right" sets the flag, "left" clears it.
        n.barFromRight = d == "right";
        return true;
    }
    if (key == "file") return readString(cx, where, k, v, n.file);
    if (key == "children") {
        if (!v.IsArray()) return cx.fail(where, "\"children\" must be an array");
        // The final count is known, so the nodes, which are large, need not be moved as the vector
        // grows.
        n.children.reserve(v.Size());
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            // The child is created in place and filled through the reference; this vector must not
            // grow while readNode() runs, and it does not, because deeper calls add only to the
            // child's own children.
            n.children.emplace_back();
            std::string childWhere = where.empty() ? std::string() : where + "/";
            // A provisional place such as "Panel/[2]"; readNode() puts the node's name in place of
            // the index if it has one.
            childWhere += "[" + std::to_string(i) + "]";
            if (!readNode(cx, v[i], childWhere, depth + 1, n.children.back())) return false;
        }
        return true;
    }
    // Refusing unknown keys turns a typing mistake such as "postion" into an error with a place,
    // instead of a silently missing setting.
    return cx.fail(where, "unknown key \"" + key + "\"");
}

// Reads one node in a fixed order whatever the order in the file: name for the messages, kind, the
// defaults that depend on the kind, the other members, and the children last. `out` must be
// freshly constructed, because absent keys simply leave its defaults standing.
bool readNode(Context& cx, const Value& v, const std::string& whereIn, int depth,
              LayoutNodeData& out) {
    // The root has depth 0. The test comes before any descent, so it bounds the recursion between
    // readNode() and readMember().
    if (depth > LayoutReader::kMaxDepth) return cx.fail(whereIn, "the node tree is too deep");
    if (!v.IsObject()) return cx.fail(whereIn, "a node must be an object");
    std::string where = whereIn;
    // A name that is not a string is passed over here and reported by readMember() in its turn.
    if (auto it = v.FindMember("name"); it != v.MemberEnd() && it->value.IsString()) {
        // Name the place by the node's own name where it has one: easier to find in the file.
        auto slash = where.rfind('/');
        // Keeps everything up to the last slash and drops the index: "Panel/[2]" with the name
        // "OKButton" becomes "Panel/OKButton".
        std::string parent =
            slash == std::string::npos ? std::string() : where.substr(0, slash + 1);
        if (depth > 0)
            where = parent + it->value.GetString();
        else
            where = it->value.GetString();
    }
    // A node without "kind" stays a plain Node, the default of LayoutNodeData.
    if (auto it = v.FindMember("kind"); it != v.MemberEnd()) {
        std::string kind;
        if (!readString(cx, where, "kind", it->value, kind)) return false;
        auto k = layoutKindFromName(kind);
        if (!k) return cx.fail(where, "unknown kind \"" + kind + "\"");
        out.kind = *k;
    }
    // Must come before the member loop, or it would overwrite the file's own "touchEnabled".
    // Buttons and check boxes start touchable and image views do not; for other kinds the value
    // stays unset and the loader leaves the widget as created.
    if (out.kind == LayoutKind::ImageView || out.kind == LayoutKind::Button ||
        out.kind == LayoutKind::CheckBox) {
        out.touchEnabled = out.kind != LayoutKind::ImageView;
    }
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        // The children are read last so that the error for a bad key names this node first.
        if (key == "children") continue;
        if (!readMember(cx, where, key, it->value, depth, out)) return false;
    }
    if (auto it = v.FindMember("children"); it != v.MemberEnd()) {
        // "." takes the place of an unnamed root in its descendants' places, so that the first
        // child is reported as "./[0]" or "./Panel".
        if (!readMember(cx, where.empty() ? std::string(".") : where, "children", it->value, depth,
                        out))
            return false;
    }
    return true;
}

// Reads the duration first and the tracks after it, because each key's frame is checked against
// the duration. Whether a track's node exists is not checked here, as the tree is not passed in;
// LayoutChecker::checkData does that.
bool readTimeline(Context& cx, const Value& v, TimelineData& out) {
    const std::string where = "timeline";
    if (!v.IsObject()) return cx.fail(where, "must be an object");
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        if (key != "duration" && key != "tracks")
            return cx.fail(where, "unknown key \"" + key + "\"");
    }
    auto d = v.FindMember("duration");
    if (d == v.MemberEnd()) return cx.fail(where, "\"duration\" is missing");
    if (!readInt(cx, where, "duration", d->value, out.duration)) return false;
    // The product is 36000, counted in frames like the keys; 0 is allowed.
    if (out.duration < 0 || out.duration > 60 * 60 * 10)
        return cx.fail(where, "\"duration\" is out of range");
    auto t = v.FindMember("tracks");
    // Tracks are optional: a duration alone is a valid timeline that moves nothing.
    if (t == v.MemberEnd()) return true;
    if (!t->value.IsArray()) return cx.fail(where, "\"tracks\" must be an array");
    for (rapidjson::SizeType i = 0; i < t->value.Size(); ++i) {
        const Value& tv = t->value[i];
        std::string tw = where + "/tracks[" + std::to_string(i) + "]";
        if (!tv.IsObject()) return cx.fail(tw, "a track must be an object");
        TimelineTrack track;
        std::string property;
        // Only remembered during the loop and read after it: how a key's "value" is read depends
        // on the property, which may come later in the file.
        const Value* keys = nullptr;
        for (auto it = tv.MemberBegin(); it != tv.MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            if (key == "node") {
                if (!readString(cx, tw, "node", it->value, track.node)) return false;
            } else if (key == "property") {
                if (!readString(cx, tw, "property", it->value, property)) return false;
            } else if (key == "keys") {
                keys = &it->value;
            } else {
                return cx.fail(tw, "unknown key \"" + key + "\"");
            }
        }
        // A track without "property" matches no branch and is refused too, whereas one without
        // "node" is accepted and means the root.
        if (property == "position")
            track.property = TimelineProperty::Position;
        else if (property == "scale")
            track.property = TimelineProperty::Scale;
        else if (property == "rotation")
            track.property = TimelineProperty::Rotation;
        else if (property == "opacity")
            track.property = TimelineProperty::Opacity;
        else if (property == "visible")
            track.property = TimelineProperty::Visible;
        else
            return cx.fail(tw, "unknown property \"" + property + "\"");
        if (!keys || !keys->IsArray() || keys->Empty())
            return cx.fail(tw, "\"keys\" must be a non-empty array");
        // One below the lowest allowed frame, so that a first key at frame 0 passes the increasing
        // test.
        int lastFrame = -1;
        for (rapidjson::SizeType j = 0; j < keys->Size(); ++j) {
            const Value& kv = (*keys)[j];
            std::string kw = tw + "/keys[" + std::to_string(j) + "]";
            if (!kv.IsObject()) return cx.fail(kw, "a key must be an object");
            TimelineKey key;
            bool haveFrame = false, haveValue = false;
            for (auto it = kv.MemberBegin(); it != kv.MemberEnd(); ++it) {
                std::string name(it->name.GetString(), it->name.GetStringLength());
                const Value& x = it->value;
                if (name == "frame") {
                    if (!readInt(cx, kw, "frame", x, key.frame)) return false;
                    haveFrame = true;
                } else if (name == "value") {
                    haveValue = true;
                    // The property decides the form of the value: a pair, a number, an integer or
                    // a boolean. Those with a single component fill only x and leave y at its
                    // default.
                    switch (track.property) {
                        case TimelineProperty::Position:
                            if (!readPair(cx, kw, "value", x, key.value)) return false;
                            break;
                        case TimelineProperty::Scale:
                            if (x.IsNumber()) {
                                if (!readNumber(cx, kw, "value", x, key.value.x)) return false;
                                // As with a node's scale, one number stands for both axes.
                                key.value.y = key.value.x;
                            } else if (!readPair(cx, kw, "value", x, key.value)) {
                                return false;
                            }
                            break;
                        case TimelineProperty::Rotation:
                            if (!readNumber(cx, kw, "value", x, key.value.x)) return false;
                            break;
                        case TimelineProperty::Opacity:
                            if (!x.IsInt() || x.GetInt() < 0 || x.GetInt() > 255)
                                return cx.fail(kw, "an opacity must be an integer from 0 to 255");
                            // Opacity stays on the 0 to 255 scale of the file; it is not turned
                            // into a fraction.
                            key.value.x = static_cast<float>(x.GetInt());
                            break;
                        case TimelineProperty::Visible: {
                            bool b = false;
                            if (!readBool(cx, kw, "value", x, b)) return false;
                            // Stored as a number because all properties share the Vec2 of
                            // TimelineKey.
                            key.value.x = b ? 1.0f : 0.0f;
                            break;
                        }
                    }
                } else if (name == "ease") {
                    std::string e;
                    // Optional, with linear as the default. The ease shapes the stretch that leads
                    // up to this key, since sampleTrack() uses the later key's ease; on a track's
                    // first key it has no effect.
                    if (!readString(cx, kw, "ease", x, e)) return false;
                    if (e == "linear")
                        key.ease = TimelineEase::Linear;
                    else if (e == "in")
                        key.ease = TimelineEase::In;
                    else if (e == "out")
                        key.ease = TimelineEase::Out;
                    else if (e == "inOut")
                        key.ease = TimelineEase::InOut;
                    else if (e == "step")
                        key.ease = TimelineEase::Step;
                    else
                        return cx.fail(kw, "unknown ease \"" + e + "\"");
                } else {
                    return cx.fail(kw, "unknown key \"" + name + "\"");
                }
            }
            // Both have usable defaults in TimelineKey, so a forgotten one would otherwise pass
            // unnoticed as frame 0 or a zero value.
            if (!haveFrame || !haveValue) return cx.fail(kw, "a key needs \"frame\" and \"value\"");
            // Both ends are allowed: with a duration of 60, frames 0 and 60 pass and 61 fails.
            if (key.frame < 0 || key.frame > out.duration)
                return cx.fail(kw, "frame " + std::to_string(key.frame) + " is outside 0.." +
                                       std::to_string(out.duration));
            // Equal frames are refused as well: 0, 10, 10 fails at the third key. sampleTrack()
            // searches the keys by bisection and divides by the distance between neighbours, so it
            // depends on this order.
            if (key.frame <= lastFrame) return cx.fail(kw, "frames must be strictly increasing");
            lastFrame = key.frame;
            // Visibility has no in-between: it switches at the key's frame.
            if (track.property == TimelineProperty::Visible) key.ease = TimelineEase::Step;
            track.keys.push_back(key);
        }
        // The track is local to this pass of the loop, so its keys can be moved instead of copied.
        out.tracks.push_back(std::move(track));
    }
    return true;
}

}  // namespace

// Returns complete data or nothing: a partly filled tree is dropped on failure. `error` may be
// null and is written only on failure, so the caller's earlier text survives a success.
std::optional<LayoutData> LayoutReader::parse(std::string_view text, std::string* error) {
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested text cannot exhaust the
    // call stack before kMaxDepth is tested. Comments and trailing commas are accepted, which
    // suits files edited by hand; text that is not valid UTF-8 is an error.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag |
                                rapidjson::kParseTrailingCommasFlag |
                                rapidjson::kParseValidateEncodingFlag;
    // The length is passed along because a string_view need not end in a zero.
    doc.Parse<kFlags>(text.data(), text.size());
    Context cx;
    LayoutData data;
    // The common way out: it turns the result of a step into the return value and hands over the
    // message collected in cx.
    auto done = [&](bool ok) -> std::optional<LayoutData> {
        if (ok) return data;
        if (error) *error = cx.error;
        return std::nullopt;
    };
    if (doc.HasParseError()) {
        cx.fail("file", std::string("not valid JSON at byte ") +
                            std::to_string(doc.GetErrorOffset()) + ": " +
                            rapidjson::GetParseError_En(doc.GetParseError()));
        return done(false);
    }
    if (!doc.IsObject()) return done(cx.fail("file", "must be an object"));
    auto ver = doc.FindMember("layout");
    // Must be the integer 1: "1" as a string, 1.0 and 2 are all refused with this message.
    if (ver == doc.MemberEnd() || !ver->value.IsInt() || ver->value.GetInt() != 1)
        return done(cx.fail("file", "\"layout\": 1 is missing"));
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        if (key != "layout" && key != "root" && key != "timeline")
            return done(cx.fail("file", "unknown key \"" + key + "\""));
    }
    auto root = doc.FindMember("root");
    if (root == doc.MemberEnd()) return done(cx.fail("file", "\"root\" is missing"));
    // The empty place is shown as "root" in messages until the node's own name is known.
    if (!readNode(cx, root->value, "", 0, data.root)) return done(false);
    if (auto tl = doc.FindMember("timeline"); tl != doc.MemberEnd()) {
        // Filled apart and attached only when complete; without a "timeline" key the optional
        // stays empty, and createTimeline() then gives null.
        TimelineData t;
        if (!readTimeline(cx, tl->value, t)) return done(false);
        data.timeline = std::move(t);
    }
    return done(true);
}

}  // namespace engine
