#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <random>

// Where the play model takes its chance from. Production seeds a Mersenne Twister from the
// system's nondeterministic source; tests pin a seed or script the draws.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniform integer in [low, high], both bounds included (low <= high).
    virtual int uniform(int low, int high) = 0;
};

// Uniform integer in [low, high] from a generator of 32-bit words. Words in the uneven tail
// of the 2^32 range are drawn again, so no value is favoured the way a plain modulo would.
template <class Generator>
int drawUniform(Generator& next, int low, int high) {
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) -
                                                          static_cast<std::int64_t>(low)) +
                               1u;
    constexpr std::uint64_t words = std::uint64_t{1} << 32;
    if (span >= words) {
        return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(next()));
    }
    const std::uint64_t limit = words - (words % span);
    std::uint64_t word = 0;
    do {
        word = static_cast<std::uint32_t>(next());
    } while (word >= limit);
    return static_cast<int>(static_cast<std::int64_t>(low) +
                            static_cast<std::int64_t>(word % span));
}

class SeededRandomSource final : public RandomSource {
  public:
    explicit SeededRandomSource(std::uint32_t seed) : engine_(seed) {}

    // A source seeded from the system's nondeterministic random device; should the device
    // be unavailable, the clock seeds it instead, so that a play can always start.
    static std::shared_ptr<RandomSource> fromDevice() {
        auto source = std::make_shared<SeededRandomSource>(0u);
        try {
            std::random_device device;
            std::seed_seq seeds{device(), device(), device(), device()};
            source->engine_.seed(seeds);
        } catch (const std::exception&) {
            const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
            std::seed_seq seeds{static_cast<std::uint32_t>(ticks),
                                static_cast<std::uint32_t>(ticks >> 32)};
            source->engine_.seed(seeds);
        }
        return source;
    }

    int uniform(int low, int high) override {
        if (high < low) {
            return low;
        }
        return drawUniform(engine_, low, high);
    }

  private:
    std::mt19937 engine_;
};
