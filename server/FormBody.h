#pragma once
// application/x-www-form-urlencoded bodies: ordered name=value pairs, percent-decoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

class FormBody {
  public:
    // Splits on "&" and "=", decodes "%XX" and "+"; a pair without "=" has an empty value.
    // Returns nothing for text that is not a valid form body (a bad "%" escape, a NUL byte,
    // a pair with an empty name, invalid UTF-8 after decoding, or a name given twice: only
    // list names ending in "[]" may repeat, so no reader can pick a different copy of a field
    // than another reader did). `whyNot`, when given, receives "malformed_body" or
    // "duplicate_field".
    static std::optional<FormBody> parse(std::string_view text, std::string* whyNot = nullptr);

    // The first value of `name`, if present.
    std::optional<std::string> get(std::string_view name) const;
    // Every value of `name`, in body order (repeated keys such as "id[]").
    std::vector<std::string> all(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

    // A 32-bit signed decimal integer: optional "-", then 1 to 10 digits, nothing else.
    static std::optional<int32_t> toInt32(std::string_view text);
    // A 64-bit id: 1 to 18 digits.
    static std::optional<int64_t> toId(std::string_view text);

  private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace server
