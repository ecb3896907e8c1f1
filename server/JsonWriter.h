/*
 * Builds a JSON text in memory through chained calls that hand each value to RapidJSON, which adds
 * the commas, quotes and escapes. The writing methods return the object itself, so a reply is
 * written in the order in which it is read. Order is the caller's duty: inside an object a key
 * comes before each value, and every begin needs its end before str() is a complete document.
 */
#pragma once
// Reply bodies: a thin layer over RapidJSON's writer so that handlers read as the reply's shape.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <string>
#include <string_view>

namespace server {

class JsonWriter {
  public:
    JsonWriter& beginObject() {
        w_.StartObject();
        return *this;
    }
    JsonWriter& endObject() {
        w_.EndObject();
        return *this;
    }
    JsonWriter& beginArray() {
        w_.StartArray();
        return *this;
    }
    JsonWriter& endArray() {
        w_.EndArray();
        return *this;
    }
    JsonWriter& key(std::string_view k) {
        w_.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
        return *this;
    }
    JsonWriter& text(std::string_view v) {
        w_.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
        return *this;
    }
    JsonWriter& textOrNull(const std::optional<std::string>& v) {
        if (v)
            text(*v);
        else
            w_.Null();
        return *this;
    }
    JsonWriter& null() {
        w_.Null();
        return *this;
    }
    JsonWriter& boolean(bool b) {
        w_.Bool(b);
        return *this;
    }
    JsonWriter& integer(int64_t v) {
        w_.Int64(v);
        return *this;
    }
    // key + text value
    JsonWriter& field(std::string_view k, std::string_view v) { return key(k).text(v); }
    std::string str() const { return std::string(buf_.GetString(), buf_.GetSize()); }

  private:
    // Must stay declared before w_, which is constructed with a reference to it; members are built
    // in declaration order.
    rapidjson::StringBuffer buf_;
    rapidjson::Writer<rapidjson::StringBuffer> w_{buf_};
};

// 1234567 -> "1,234,567": amounts the client reads back after removing the commas.
std::string groupDigits(int64_t v);
std::string errorJson(std::string_view code);

}  // namespace server
