// Any bytes as a form body: parsing never crashes, and what it accepts reads back consistently.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/FormBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto body = server::FormBody::parse(text);
    if (!body) return 0;
    for (const auto& [name, value] : body->pairs()) {
        if (name.empty()) __builtin_trap();
        if (!body->get(name)) __builtin_trap();
        (void)server::FormBody::toInt32(value);
        (void)server::FormBody::toId(value);
    }
    return 0;
}
