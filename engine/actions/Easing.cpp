/*
 * Computes easing curves as plain functions of progress, with no state kept between calls. Each
 * public function hands its formula to pinned(), which answers for the end points and beyond, so
 * the formulas need not be exact there. The in-out curves join two half-size pieces at the middle,
 * and the bounce family is built from one raw curve by mirroring it.
 */
#include "engine/actions/Easing.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine::easing {

namespace {
// Pins the end points: the formulas below only come close to them in floating point.
template <class F>
float pinned(float t, F f) {
    // Progress past either end is held there too: t = 1.2 gives 1 instead of running the formula
    // on.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return f(t);
}

// With this value backIn dips to about -0.1, near x = 0.42, before it rises.
constexpr float kBack = 1.70158f;

// Four parabolas with the same steepness, each shifted to its own centre. The first reaches 1 at t
// = 1 / d, as n equals d * d; the later ones dip to 0.75, 0.9375 and 0.984375 and return to 1
// between them.
float bounceOutRaw(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float quadIn(float t) {
    return pinned(t, [](float x) { return x * x; });
}
float quadOut(float t) {
    return pinned(t, [](float x) { return 1 - (1 - x) * (1 - x); });
}
// Both pieces give 0.5 at x = 0.5 (2 * 0.25 and 1 - 1 / 2), so the curve has no jump there.
float quadInOut(float t) {
    return pinned(
        t, [](float x) { return x < 0.5f ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2.0f) / 2; });
}

float cubicIn(float t) {
    return pinned(t, [](float x) { return x * x * x; });
}
float cubicOut(float t) {
    return pinned(t, [](float x) { return 1 - std::pow(1 - x, 3.0f); });
}
float cubicInOut(float t) {
    return pinned(
        t, [](float x) { return x < 0.5f ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3.0f) / 2; });
}

float quartIn(float t) {
    return pinned(t, [](float x) { return x * x * x * x; });
}
float quartOut(float t) {
    return pinned(t, [](float x) { return 1 - std::pow(1 - x, 4.0f); });
}
float quartInOut(float t) {
    return pinned(t, [](float x) {
        return x < 0.5f ? 8 * x * x * x * x : 1 - std::pow(-2 * x + 2, 4.0f) / 2;
    });
}

float sineIn(float t) {
    return pinned(t, [](float x) { return 1 - std::cos(x * kPi / 2); });
}
float sineOut(float t) {
    return pinned(t, [](float x) { return std::sin(x * kPi / 2); });
}
float sineInOut(float t) {
    return pinned(t, [](float x) { return -(std::cos(kPi * x) - 1) / 2; });
}

float backIn(float t) {
    return pinned(t, [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; });
}
float backOut(float t) {
    return pinned(t, [](float x) {
        const float y = x - 1;
        return 1 + (kBack + 1) * y * y * y + kBack * y * y;
    });
}
float backInOut(float t) {
    return pinned(t, [](float x) {
        // Each half is drawn at half height, which would halve the overshoot; the larger constant
        // keeps it at about 0.1.
        constexpr float c = kBack * 1.525f;
        if (x < 0.5f) return (std::pow(2 * x, 2.0f) * ((c + 1) * 2 * x - c)) / 2;
        return (std::pow(2 * x - 2, 2.0f) * ((c + 1) * (x * 2 - 2) + c) + 2) / 2;
    });
}

float bounceOut(float t) {
    return pinned(t, bounceOutRaw);
}
// Plays bounceOut backwards and upside down: 0.2 gives 1 - bounceOutRaw(0.8) = 1 - 0.94 = 0.06.
float bounceIn(float t) {
    return pinned(t, [](float x) { return 1 - bounceOutRaw(1 - x); });
}
float bounceInOut(float t) {
    return pinned(t, [](float x) {
        return x < 0.5f ? (1 - bounceOutRaw(1 - 2 * x)) / 2 : (1 + bounceOutRaw(2 * x - 1)) / 2;
    });
}

float elasticIn(float t, float period) {
    // The formula divides by the period, so zero or less falls back to the default.
    const float p = period > 0 ? period : 0.3f;
    return pinned(t, [p](float x) {
        // A quarter period of shift puts the sine at -1 when x reaches 1, so the curve arrives at
        // 1.
        const float s = p / 4;
        const float y = x - 1;
        return -std::pow(2.0f, 10 * y) * std::sin((y - s) * 2 * kPi / p);
    });
}
float elasticOut(float t, float period) {
    const float p = period > 0 ? period : 0.3f;
    return pinned(t, [p](float x) {
        const float s = p / 4;
        return std::pow(2.0f, -10 * x) * std::sin((x - s) * 2 * kPi / p) + 1;
    });
}
float elasticInOut(float t, float period) {
    const float p = period > 0 ? period : 0.3f;
    return pinned(t, [p](float x) {
        const float s = p / 4;
        const float y = x * 2 - 1;
        if (y < 0) return -0.5f * std::pow(2.0f, 10 * y) * std::sin((y - s) * 2 * kPi / p);
        return std::pow(2.0f, -10 * y) * std::sin((y - s) * 2 * kPi / p) * 0.5f + 1;
    });
}

float powerIn(float t, float rate) {
    return pinned(t, [rate](float x) { return std::pow(x, rate); });
}
// This is the inverse of powerIn, not 1 - powerIn(1 - t): with rate 2, 0.25 gives 0.5.
float powerOut(float t, float rate) {
    return pinned(t, [rate](float x) { return std::pow(x, 1 / rate); });
}
float powerInOut(float t, float rate) {
    return pinned(t, [rate](float x) {
        const float y = x * 2;
        return y < 1 ? 0.5f * std::pow(y, rate) : 1 - 0.5f * std::pow(2 - y, rate);
    });
}

}  // namespace engine::easing
