#include "engine/io/SettingsStoreParse.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {

namespace {

using ValueMap = std::map<std::string, SettingsStore::Value, std::less<>>;

using namespace settings_file;

// The whole text must be one number of the wanted type, in its range.
template <class T>
std::optional<T> numberFromText(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Infinities and NaN are written as texts: JSON has no numbers for them.
template <class T>
std::optional<T> specialFromText(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<T>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
    return std::nullopt;
}

// Follows the reader's events through the one shape a store file has:
//   {"format": 1, "values": {"<key>": {"<type>": <value>}, ...}, <anything else>: ignored}
// Any other shape, or a value its type does not take, stops the reading.
class StoreHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, StoreHandler> {
  public:
    explicit StoreHandler(ValueMap& values) : values_(values) {}

    bool complete() const { return done_ && sawFormat_ && sawValues_; }

    bool Null() { return scalar(); }
    bool Bool(bool b) {
        if (where_ == Where::EntryValue) return take(type_ == kBool, SettingsStore::Value(b));
        return scalar();
    }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        const std::string_view text(str, length);
        if (where_ == Where::FormatValue) {
            where_ = Where::Root;
            return numberFromText<int>(text) == kFormatVersion;
        }
        if (where_ != Where::EntryValue) return scalar();
        if (type_ == kInt) {
            auto i = numberFromText<int>(text);
            return i && take(true, SettingsStore::Value(*i));
        }
        if (type_ == kFloat) {
            auto f = numberFromText<float>(text);
            return f && take(true, SettingsStore::Value(*f));
        }
        if (type_ == kDouble) {
            auto d = numberFromText<double>(text);
            return d && take(true, SettingsStore::Value(*d));
        }
        return false;
    }
    bool String(const char* str, rapidjson::SizeType length, bool) {
        const std::string_view text(str, length);
        if (where_ != Where::EntryValue) return scalar();
        if (type_ == kString) return take(true, SettingsStore::Value(std::string(text)));
        if (type_ == kFloat) {
            auto f = specialFromText<float>(text);
            return f && take(true, SettingsStore::Value(*f));
        }
        if (type_ == kDouble) {
            auto d = specialFromText<double>(text);
            return d && take(true, SettingsStore::Value(*d));
        }
        return false;
    }
    bool StartObject() {
        switch (where_) {
            case Where::Start:
                where_ = Where::Root;
                return true;
            case Where::ValuesValue:
                where_ = Where::Values;
                return true;
            case Where::EntryStart:
                where_ = Where::Entry;
                return true;
            default:
                return nest();
        }
    }
    bool StartArray() { return nest(); }
    bool Key(const char* str, rapidjson::SizeType length, bool) {
        const std::string_view name(str, length);
        switch (where_) {
            case Where::Skipping:
                return true;
            case Where::Root:
                if (name == "format") {
                    if (sawFormat_) return false;
                    sawFormat_ = true;
                    where_ = Where::FormatValue;
                } else if (name == "values") {
                    if (sawValues_) return false;
                    sawValues_ = true;
                    where_ = Where::ValuesValue;
                } else {
                    where_ = Where::IgnoredValue;
                }
                return true;
            case Where::Values:
                key_.assign(name);
                where_ = Where::EntryStart;
                return true;
            case Where::Entry:
                type_.assign(name);
                where_ = Where::EntryValue;
                return true;
            case Where::EntryDone:
                return false;  // one typed value per key
            default:
                return false;
        }
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

  private:
    enum class Where {
        Start,         // before the root object
        Root,          // inside the root, between members
        FormatValue,   // after "format":
        ValuesValue,   // after "values":
        IgnoredValue,  // after a root member the store does not know
        Skipping,      // inside an ignored member's object or array
        Values,        // inside "values", between keys
        EntryStart,    // after "<key>":
        Entry,         // inside a key's object, before its one member
        EntryValue,    // after "<type>":
        EntryDone,     // after the one typed value
        End            // after the root object
    };

    // A scalar anywhere else than a typed value is only welcome in an ignored member.
    bool scalar() {
        if (where_ == Where::Skipping) return true;
        if (where_ == Where::IgnoredValue) {
            where_ = Where::Root;
            return true;
        }
        return false;
    }
    bool nest() {
        if (where_ == Where::IgnoredValue) {
            where_ = Where::Skipping;
            skipDepth_ = 1;
            return true;
        }
        if (where_ == Where::Skipping) {
            ++skipDepth_;
            return true;
        }
        return false;
    }
    bool close() {
        switch (where_) {
            case Where::Skipping:
                if (--skipDepth_ == 0) where_ = Where::Root;
                return true;
            case Where::EntryDone:
                where_ = Where::Values;
                return true;
            case Where::Values:
                where_ = Where::Root;
                return true;
            case Where::Root:
                where_ = Where::End;
                done_ = true;
                return true;
            default:
                return false;  // an empty entry, or a value missing
        }
    }
    bool take(bool typeMatches, SettingsStore::Value value) {
        if (!typeMatches) return false;
        values_.insert_or_assign(key_, std::move(value));
        where_ = Where::EntryDone;
        return true;
    }

    ValueMap& values_;
    Where where_ = Where::Start;
    std::string key_;
    std::string type_;
    long skipDepth_ = 0;
    bool sawFormat_ = false;
    bool sawValues_ = false;
    bool done_ = false;
};

}  // namespace

bool parseSettingsText(std::string_view text, ValueMap& out) {
    out.clear();
    ValueMap parsed;
    StoreHandler handler(parsed);
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    rapidjson::Reader reader;
    // Iterative: a file nested a million levels deep cannot exhaust the stack.
    constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag |
                                rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag;
    reader.Parse<kFlags>(stream, handler);
    if (reader.HasParseError() || !handler.complete()) return false;
    // Only white space may follow the root object.
    for (std::size_t i = stream.Tell(); i < text.size(); ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace engine
