/*
 * Formats whole numbers with comma groups and wraps an error code in a one-field JSON object.
 */
#include "server/JsonWriter.h"

namespace server {

std::string groupDigits(int64_t v) {
    const bool negative = v < 0;
    std::string digits = std::to_string(negative ? -v : v);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        // n - i - 1 digits remain after this one: 1234 gets its comma after the 1, with 3 left.
        if ((n - i - 1) % 3 == 0 && i + 1 < n) out += ',';
    }
    return negative ? "-" + out : out;
}

std::string errorJson(std::string_view code) {
    JsonWriter w;
    w.beginObject().field("error", code).endObject();
    return w.str();
}

}  // namespace server
