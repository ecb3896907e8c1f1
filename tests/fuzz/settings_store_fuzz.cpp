#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/io/SettingsStore.h"

using engine::SettingsStore;
using Values = std::map<std::string, SettingsStore::Value, std::less<>>;

namespace {

// The last number text the file holds for each key inside "values", with its type name, as a
// plain reader of the same bytes sees it. Anything that is not a number clears the key's text.
struct NumberTexts : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NumberTexts> {
    struct Text {
        std::string type;
        std::string number;
    };
    std::map<std::string, Text> byKey;
    int depth = 0;
    bool inValues = false;
    std::string lastKey;
    std::string valuesKey;

    bool Default() {
        if (depth == 3 && inValues) byKey.erase(valuesKey);
        return true;
    }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        if (depth == 3 && inValues) byKey[valuesKey] = {lastKey, std::string(s, n)};
        return true;
    }
    bool String(const char*, rapidjson::SizeType, bool) { return Default(); }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        lastKey.assign(s, n);
        if (depth == 1) inValues = lastKey == "values";
        if (depth == 2 && inValues) valuesKey = lastKey;
        return true;
    }
    bool StartObject() {
        Default();
        ++depth;
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        --depth;
        return true;
    }
    bool StartArray() { return StartObject(); }
    bool EndArray(rapidjson::SizeType n) { return EndObject(n); }
};

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every number the store took must be the one the C library reads from the same text.
void checkAgainstReference(const std::string& text, const Values& values) {
    NumberTexts texts;
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    rapidjson::Reader reader;
    reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag |
                 rapidjson::kParseStopWhenDoneFlag>(stream, texts);
    if (reader.HasParseError()) std::abort();  // the store read it, so must a plain reader
    for (const auto& [key, found] : texts.byKey) {
        auto it = values.find(key);
        if (it == values.end()) std::abort();
        const char* number = found.number.c_str();
        char* end = nullptr;
        errno = 0;
        if (found.type == "double") {
            const double want = std::strtod(number, &end);
            auto* got = std::get_if<double>(&it->second);
            if (!got || *end != '\0' || !std::isfinite(want) || !sameBits(*got, want)) std::abort();
        } else if (found.type == "float") {
            const float want = std::strtof(number, &end);
            auto* got = std::get_if<float>(&it->second);
            if (!got || *end != '\0' || !std::isfinite(want) || !sameBits(*got, want)) std::abort();
        } else if (found.type == "int") {
            const long long want = std::strtoll(number, &end, 10);
            auto* got = std::get_if<int>(&it->second);
            if (!got || *end != '\0' || errno == ERANGE || *got != want) std::abort();
        } else {
            std::abort();  // a number under any other type name is not a store file
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Values values;
    if (!SettingsStore::parse(text, values)) return 0;
    checkAgainstReference(text, values);
    // Whatever parses must survive a flush and a reload unchanged.
    const std::string once = SettingsStore::serialize(values);
    Values again;
    if (!SettingsStore::parse(once, again)) std::abort();
    if (SettingsStore::serialize(again) != once) std::abort();
    return 0;
}
