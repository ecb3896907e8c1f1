#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/layout/LayoutData.h"

namespace engine {

// Parses the text of a layout file (format in engine/layout/README.md). Malformed input of any
// kind yields nullopt and, when `error` is given, one line saying where and what went wrong.
class LayoutReader {
  public:
    static std::optional<LayoutData> parse(std::string_view text, std::string* error = nullptr);

    // Deeper trees than this are rejected: no screen needs them, and a hostile file must not
    // exhaust the stack of the recursive tree walk.
    static constexpr int kMaxDepth = 64;
};

}  // namespace engine
