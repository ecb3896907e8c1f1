#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One node of a property list: the value tree that sprite sheets, particle definitions and
// physics shapes are written in. Dates and data blobs are kept as their text. A value read
// from a malformed file is Invalid, and every accessor on it answers with an empty default,
// so callers can chain look-ups without checking each step.
class PlistValue {
  public:
    enum class Type : std::uint8_t { Invalid, Dict, Array, String, Integer, Real, Bool };
    using Entry = std::pair<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict() { return PlistValue(Type::Dict); }
    static PlistValue makeArray() { return PlistValue(Type::Array); }
    static PlistValue makeString(std::string s);
    static PlistValue makeInteger(std::int64_t v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);

    Type type() const { return type_; }
    bool isValid() const { return type_ != Type::Invalid; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    // Dict members in file order; a later duplicate key replaces the earlier value.
    const std::vector<Entry>& entries() const { return entries_; }
    // Array elements in file order.
    const std::vector<PlistValue>& items() const { return items_; }
    std::size_t size() const { return isDict() ? entries_.size() : items_.size(); }

    // Member of a dict, or nullptr when absent or when this is not a dict.
    const PlistValue* find(std::string_view key) const;
    // Member of a dict, or a shared Invalid value.
    const PlistValue& operator[](std::string_view key) const;
    // Element of an array, or a shared Invalid value.
    const PlistValue& at(std::size_t index) const;

    // Scalars. Numbers convert between integer and real; a string reads as its text; any
    // other kind answers the fallback.
    const std::string& asString() const;
    std::string stringOr(std::string_view fallback) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    bool asBool(bool fallback = false) const;

    // Building (used by the reader and by tests).
    void set(std::string key, PlistValue value);
    void push(PlistValue value);
    // For readers that track keys themselves: append without the duplicate scan, or
    // replace the value of the entry at an index.
    void appendUnchecked(std::string key, PlistValue value);
    void replaceAt(std::size_t index, PlistValue value);

  private:
    explicit PlistValue(Type t) : type_(t) {}

    Type type_ = Type::Invalid;
    bool bool_ = false;
    std::int64_t int_ = 0;
    double real_ = 0;
    std::string string_;
    std::vector<Entry> entries_;
    std::vector<PlistValue> items_;
};

// Parses the XML form of a property list. The root is the element inside <plist> (or the
// document's root element when there is no <plist> wrapper). Anything malformed — bad XML,
// a key without a value, a number that does not parse, unknown elements, nesting deeper than
// kMaxPlistDepth — gives an Invalid value; the reader never throws or crashes.
PlistValue parsePlist(std::string_view xml);

// Reads a property list found through FileUtils (search paths); Invalid when missing.
PlistValue loadPlistFile(const std::string& name);

constexpr int kMaxPlistDepth = 128;

}  // namespace engine
