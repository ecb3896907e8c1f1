#include "engine/core/RandomSource.h"

#include <chrono>
#include <exception>
#include <utility>

namespace engine {

namespace {
RandomSource* g_override = nullptr;

std::uint64_t deviceSeed() {
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No random device on this system: the clock still gives every run its own sequence.
        return static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}
}  // namespace

RandomSource::RandomSource() : engine_(deviceSeed()) {}

RandomSource::RandomSource(std::uint64_t seed) : engine_(seed) {}

RandomSource& RandomSource::instance() {
    if (g_override) return *g_override;
    static RandomSource builtIn;
    return builtIn;
}

void RandomSource::setInstance(RandomSource* source) {
    g_override = source;
}

void RandomSource::seed(std::uint64_t seed) {
    engine_.seed(seed);
}

int RandomSource::uniformInt(int a, int b) {
    if (a > b) std::swap(a, b);
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a)) + 1;
    // Reject the top sliver of the generator's range that does not divide evenly by span.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
    std::uint64_t x = engine_();
    while (x > limit) x = engine_();
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(x % span));
}

float RandomSource::uniformFloat() {
    // 24 random bits fill a float mantissa exactly, so the result is always below 1.
    return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f);
}

double RandomSource::uniformDouble() {
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace engine
