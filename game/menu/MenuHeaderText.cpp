#include "game/menu/MenuHeaderText.h"

namespace MenuHeaderText {

float experiencePercent(int exp, int needExp) {
    if (needExp == 0) return 0.0f;
    return static_cast<float>(exp) / static_cast<float>(needExp) * 100.0f;
}

std::string percentText(float percent) {
    // Outside the int range (a corrupted store) the text saturates instead of overflowing.
    const float clamped = percent > 2.0e9f ? 2.0e9f : (percent < -2.0e9f ? -2.0e9f : percent);
    return std::to_string(static_cast<int>(clamped)) + "%";
}

}  // namespace MenuHeaderText
