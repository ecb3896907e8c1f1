#include "game/app/ExpInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ExpInfo {

int needExp(int level) {
    switch (level) {
        case 1:
            return 50;
        case 2:
            return 250;
        case 3:
            return 450;
        default:
            break;
    }
    // The curve is evaluated the way the shipped tables were made: single precision for the
    // level term, double for the square.
    const float x = static_cast<float>(level) - 1.0f;
    const double y = std::round(static_cast<double>(x + x + 1.0f));
    const double result = y * y + 501.0;
    if (result >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(result);
}

void calculateLevelUp(int exp, int level, int& levelUps, int& coins, int& remainder) {
    // The level stops at the int range; coins saturate likewise.
    while (level < std::numeric_limits<int>::max() && needExp(level) <= exp) {
        levelUps += 1;
        remainder = exp - needExp(level);
        coins = coins > std::numeric_limits<int>::max() - getCoinsNumberAtLevelUp
                    ? std::numeric_limits<int>::max()
                    : coins + getCoinsNumberAtLevelUp;
        level += 1;
        exp = remainder;
    }
}

int experienceAfterLevelUps(std::int64_t exp, int level, int levelUps) {
    // Each level costs at least 50, so the loop ends soon after the experience is spent even
    // for a level count that does not fit it.
    for (int i = 0; i < levelUps && exp > 0 && level < std::numeric_limits<int>::max(); ++i) {
        exp -= needExp(level);
        level += 1;
    }
    return static_cast<int>(std::clamp<std::int64_t>(exp, 0, std::numeric_limits<int>::max()));
}

int calculateLevelBonus(int level) {
    return level;
}

}  // namespace ExpInfo
