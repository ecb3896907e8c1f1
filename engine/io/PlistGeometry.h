#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// The geometry strings that sprite-sheet and particle property lists carry: "{x,y}" for a
// point or size and "{{x,y},{w,h}}" for a rectangle. Spaces are allowed anywhere between the
// tokens. Anything else gives nullopt.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

}  // namespace engine
