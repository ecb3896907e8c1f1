/*
 * Parses arbitrary bytes as a property list and walks the resulting tree, calling accessors on
 * each node whatever type it holds. The raw bytes also go directly to the rectangle parser.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/Plist.h"
#include "engine/io/PlistGeometry.h"

namespace {

// Walks the tree the way a loader would, touching every accessor.
void walk(const engine::PlistValue& v, int depth) {
    // The root counts as depth 0. A deeper tree than this traps, which the fuzzer reports as a
    // crash.
    if (depth > engine::kMaxPlistDepth + 1) __builtin_trap();
    (void)v.asInt(1);
    (void)v.asDouble(1);
    (void)v.asBool(true);
    const std::string& s = v.asString();
    (void)engine::parsePlistRect(s);
    (void)engine::parsePlistPoint(s);
    for (const auto& [key, child] : v.entries()) {
        (void)v.find(key);
        walk(child, depth + 1);
    }
    for (const auto& child : v.items()) walk(child, depth + 1);
    (void)v["frames"]["x"].at(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    walk(engine::parsePlist(text), 0);
    (void)engine::parsePlistRect(text);
    return 0;
}
