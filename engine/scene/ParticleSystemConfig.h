#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class PlistValue;

// One particle definition as the common particle-designer .plist writes it. Angles are in
// degrees, sizes and distances in design units, times in seconds, colours 0..1.
struct ParticleSystemConfig {
    enum class EmitterType : std::uint8_t { Gravity = 0, Radial = 1 };

    float duration = -1;  // -1: emits until stopped
    int maxParticles = 0;
    float emissionRate = 0;  // particles per second
    float life = 1, lifeVar = 0;
    float angle = 0, angleVar = 0;
    Vec2 posVar;  // sourcePositionVariancex/y

    EmitterType emitterType = EmitterType::Gravity;
    // Gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // Radial mode
    float startRadius = 0, startRadiusVar = 0;  // maxRadius(+Variance)
    float endRadius = 0, endRadiusVar = 0;      // minRadius(+Variance)
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1: keeps the start size
    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;

    BlendMode blend = BlendMode::Normal;
    std::string textureFileName;
    // The embedded picture, already inflated (a PNG or another format SDL_image reads).
    std::vector<std::uint8_t> textureImageData;

    // Reads a definition; false when the value is not a particle dictionary (no particle
    // count). Missing keys keep the defaults above.
    bool load(const PlistValue& dict);
};

// Standard base64 (white space ignored) into bytes; false on any other character.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out);
// Inflates gzip or zlib data (detected from the header); data that is neither is returned
// unchanged. Output is capped at maxBytes; false when the stream is corrupt or too large.
bool inflateIfCompressed(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                         std::size_t maxBytes = 16u << 20);

}  // namespace engine
