/*
 * Reads XML property lists into a PlistValue tree and answers typed look-ups on it. loadPlistFile
 * finds and reads the file, parsePlist lets pugixml build a document and picks the root, and
 * convert walks it, recursing through convertDict and convertArray. A node that convert rejects
 * makes its container Invalid, and so on up to the root, so a caller gets the whole tree or
 * nothing. On a missing member or a wrong type the accessors yield a shared Invalid value, a
 * shared empty string or the caller's fallback.
 */
#include "engine/io/Plist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// operator[] and at return this by reference, so it needs static lifetime; a local would leave
// callers with a dangling reference.
const PlistValue& invalidValue() {
    static const PlistValue kInvalid;
    return kInvalid;
}

const std::string& emptyString() {
    static const std::string kEmpty;
    return kEmpty;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be one decimal number: " 42 " gives 42, "42px" stops at the p and is
// refused, and a number beyond 64 bits sets errno and is refused too.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::string s(trim(text));
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size()) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<double> parseReal(std::string_view text) {
    std::string s(trim(text));
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Partly read text such as "1.5x" is refused. The check below needs more than ERANGE, because
    // underflow may set it too while the tiny result is still usable.
    if (end != s.c_str() + s.size()) return std::nullopt;
    // Overflow reads as infinity; a value the file could not have meant.
    if (errno == ERANGE && std::isinf(v)) return std::nullopt;
    return v;
}

// The text of an element: its character data, CDATA included. An element with child
// elements inside a scalar is malformed.
std::optional<std::string> scalarText(const pugi::xml_node& node) {
    std::string out;
    // A CDATA section can split the text into several nodes, so the pieces are joined in order.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out += child.value();
                break;
            case pugi::node_element:
                return std::nullopt;
            default:
                break;
        }
    }
    return out;
}

PlistValue convert(const pugi::xml_node& node, int depth);

// Expects key and value elements in turn; each pass of the loop consumes one pair and leaves child
// just past the value. A value without a key, a key without a value, or a bad value drops the
// whole dict.
PlistValue convertDict(const pugi::xml_node& node, int depth) {
    PlistValue dict = PlistValue::makeDict();
    std::unordered_map<std::string, std::size_t> index;
    pugi::xml_node child = node.first_child();
    // Gives the first element at or after n, or a null node when there is none or when real text
    // comes first; the caller treats both as a missing value.
    auto nextElement = [](pugi::xml_node n) {
        while (n && n.type() != pugi::node_element) {
            if (n.type() == pugi::node_pcdata && !trim(n.value()).empty()) return pugi::xml_node();
            n = n.next_sibling();
        }
        return n;
    };
    for (;;) {
        // Stray text between members is tolerated only when it is whitespace.
        pugi::xml_node keyNode = child;
        while (keyNode && keyNode.type() != pugi::node_element) {
            if (keyNode.type() == pugi::node_pcdata && !trim(keyNode.value()).empty()) return {};
            keyNode = keyNode.next_sibling();
        }
        if (!keyNode) break;
        if (std::strcmp(keyNode.name(), "key") != 0) return {};
        auto key = scalarText(keyNode);
        if (!key) return {};
        pugi::xml_node valueNode = nextElement(keyNode.next_sibling());
        if (!valueNode) return {};
        PlistValue value = convert(valueNode, depth + 1);
        if (!value.isValid()) return {};
        // A later duplicate key replaces the earlier value (an index keeps large dicts linear).
        auto [it, inserted] = index.try_emplace(*key, dict.entries().size());
        // The position stored is the entry count before the append, which is where the new entry
        // lands. For keys a, b, a the third finds position 0 and overwrites it, leaving a, b in
        // that order with the last value of a.
        if (inserted) {
            dict.appendUnchecked(std::move(*key), std::move(value));
        } else {
            dict.replaceAt(it->second, std::move(value));
        }
        child = valueNode.next_sibling();
    }
    return dict;
}

PlistValue convertArray(const pugi::xml_node& node, int depth) {
    PlistValue array = PlistValue::makeArray();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata && !trim(child.value()).empty()) return {};
        if (child.type() != pugi::node_element) continue;
        PlistValue value = convert(child, depth + 1);
        if (!value.isValid()) return {};
        array.push(std::move(value));
    }
    return array;
}

// Both containers pass depth + 1, so the root is 0 and a node at depth 128 is still read while one
// at 129 is refused. The limit keeps deeply nested input from exhausting the stack through this
// recursion.
PlistValue convert(const pugi::xml_node& node, int depth) {
    if (depth > kMaxPlistDepth) return {};
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return convertDict(node, depth);
    if (std::strcmp(name, "array") == 0) return convertArray(node, depth);
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        if (node.first_child().type() == pugi::node_element) return {};
        return PlistValue::makeBool(name[0] == 't');
    }
    auto text = scalarText(node);
    if (!text) return {};
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
        std::strcmp(name, "data") == 0) {
        return PlistValue::makeString(std::move(*text));
    }
    if (std::strcmp(name, "integer") == 0) {
        auto v = parseInteger(*text);
        return v ? PlistValue::makeInteger(*v) : PlistValue();
    }
    if (std::strcmp(name, "real") == 0) {
        auto v = parseReal(*text);
        return v ? PlistValue::makeReal(*v) : PlistValue();
    }
    return {};
}

}  // namespace

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v(Type::String);
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeInteger(std::int64_t i) {
    PlistValue v(Type::Integer);
    v.int_ = i;
    return v;
}

PlistValue PlistValue::makeReal(double d) {
    PlistValue v(Type::Real);
    v.real_ = d;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v(Type::Bool);
    v.bool_ = b;
    return v;
}

// A linear scan, so its cost grows with the dict. The pointer leads into entries_, and adding a
// member later can invalidate it by growing the vector.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (!isDict()) return nullptr;
    for (const auto& [k, v] : entries_) {
        if (k == key) return &v;
    }
    return nullptr;
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? *v : invalidValue();
}

const PlistValue& PlistValue::at(std::size_t index) const {
    if (!isArray() || index >= items_.size()) return invalidValue();
    return items_[index];
}

const std::string& PlistValue::asString() const {
    return type_ == Type::String ? string_ : emptyString();
}

std::string PlistValue::stringOr(std::string_view fallback) const {
    return type_ == Type::String ? string_ : std::string(fallback);
}

std::int64_t PlistValue::asInt(std::int64_t fallback) const {
    switch (type_) {
        case Type::Integer:
            return int_;
        case Type::Real:
            // Out-of-range or NaN reals would be undefined to convert.
            if (std::isfinite(real_) && real_ > -9.2e18 && real_ < 9.2e18) {
                // The conversion cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The limits
                // sit just inside the 64-bit range, which ends near 9.223e18.
                return static_cast<std::int64_t>(real_);
            }
            return fallback;
        case Type::String: {
            // Only integer text counts here: "2.5" gives the fallback, though asDouble reads it as
            // 2.5.
            auto v = parseInteger(string_);
            return v ? *v : fallback;
        }
        case Type::Bool:
            return bool_ ? 1 : 0;
        default:
            return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
        case Type::Integer:
            return static_cast<double>(int_);
        case Type::Real:
            return real_;
        case Type::String: {
            auto v = parseReal(string_);
            return v ? *v : fallback;
        }
        case Type::Bool:
            return bool_ ? 1.0 : 0.0;
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Integer:
            return int_ != 0;
        case Type::Real:
            return real_ != 0;
        case Type::String:
            // Matching is exact and case-sensitive, so "True" or "yes" gives the fallback.
            if (string_ == "true" || string_ == "YES" || string_ == "1") return true;
            if (string_ == "false" || string_ == "NO" || string_ == "0") return false;
            return fallback;
        default:
            return fallback;
    }
}

// Keeps keys unique by scanning first, and a replaced entry keeps its place in the order. Does
// nothing when this is not a dict.
void PlistValue::set(std::string key, PlistValue value) {
    if (!isDict()) return;
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The caller must make sure the key is new: find returns the first match, so a second entry with
// the same key would stay hidden.
void PlistValue::appendUnchecked(std::string key, PlistValue value) {
    entries_.emplace_back(std::move(key), std::move(value));
}

void PlistValue::replaceAt(std::size_t index, PlistValue value) {
    if (index < entries_.size()) entries_[index].second = std::move(value);
}

void PlistValue::push(PlistValue value) {
    if (isArray()) items_.push_back(std::move(value));
}

PlistValue parsePlist(std::string_view xml) {
    // parse_ws_pcdata_single keeps white space that is an element's only content, so a string of
    // one space stays a space and is not read as empty.
    pugi::xml_document doc;
    // No DOCTYPE expansion happens in pugixml, so an external or recursive entity in an
    // outside file cannot make the reader fetch or blow up anything.
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                        pugi::encoding_utf8);
    if (!result) return {};
    pugi::xml_node root = doc.document_element();
    if (!root) return {};
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node inner;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (inner) return {};  // a plist holds exactly one value
            inner = child;
        }
        if (!inner) return {};
        root = inner;
    }
    // The result owns copies of its text, so it can outlive doc.
    return convert(root, 0);
}

PlistValue loadPlistFile(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(name);
    if (full.empty()) return {};
    // An unreadable file reads as empty text, which has no root element and so also gives Invalid.
    return parsePlist(files->getStringFromFile(full));
}

}  // namespace engine
