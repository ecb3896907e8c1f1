/*
 * Holds the current tip index and draws new ones from a freshly seeded generator.
 */
#include "game/app/Tips.h"

#include <random>

#include "engine/core/RandomSource.h"

namespace Tips {

int tipIndex = 0;

int drawTipIndex() {
    std::mt19937 generator(static_cast<std::uint32_t>(engine::RandomSource::instance().next()));
    return uniformTipIndex(generator);
}

}  // namespace Tips
