#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Every chance-driven rule draws from a RandomSource so that a test can pin the sequence.
// The generator is the standard 64-bit Mersenne Twister, whose output the standard fixes, and
// the mapping to ranges is our own, so a seed gives the same numbers on every platform.
class RandomSource {
  public:
    // Seeded from the nondeterministic device source.
    RandomSource();
    explicit RandomSource(std::uint64_t seed);

    // The process-wide source; setInstance(nullptr) returns to the built-in one.
    static RandomSource& instance();
    static void setInstance(RandomSource* source);

    void seed(std::uint64_t seed);
    // Uniform in [a, b] (both included), without modulo bias. a > b swaps the bounds.
    int uniformInt(int a, int b);
    // Uniform in [0, 1).
    float uniformFloat();
    double uniformDouble();
    // Uniform in [a, b).
    float uniformFloat(float a, float b) { return a + (b - a) * uniformFloat(); }
    std::uint64_t next() { return engine_(); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
