/*
 * Turns a particle-designer dictionary into a ParticleSystemConfig and unpacks the picture that
 * may be embedded in it. load reads each key with a default, derives the emission rate if none is
 * given, then passes the picture text through decodeBase64 and inflateIfCompressed. A picture that
 * fails either step is left out, and the definition still loads.
 */
#include "engine/scene/ParticleSystemConfig.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/io/Plist.h"

namespace engine {

namespace {

// NaN and infinity also give the fallback, so they cannot spread through the particle arithmetic.
float num(const PlistValue& d, std::string_view key, float fallback) {
    float v = d[key].asFloat(fallback);
    return std::isfinite(v) ? v : fallback;
}

// Joins prefix and channel into keys such as "startColorRed". Each channel falls back on its own.
Color4F color(const PlistValue& d, std::string_view prefix, Color4F fallback) {
    std::string p(prefix);
    return {num(d, p + "Red", fallback.r), num(d, p + "Green", fallback.g),
            num(d, p + "Blue", fallback.b), num(d, p + "Alpha", fallback.a)};
}

}  // namespace

bool ParticleSystemConfig::load(const PlistValue& d) {
    if (!d.isDict() || !d.find("maxParticles")) return false;
    // Clamped while still 64 bits wide, so a huge count cannot wrap when narrowed to int. The
    // limit bounds the arrays ParticleSystem allocates: 20000 particles need 80000 vertices.
    maxParticles = static_cast<int>(std::clamp<std::int64_t>(d["maxParticles"].asInt(0), 0, 20000));
    duration = num(d, "duration", -1);
    life = std::max(0.0f, num(d, "particleLifespan", 1));
    lifeVar = num(d, "particleLifespanVariance", 0);
    angle = num(d, "angle", 0);
    angleVar = num(d, "angleVariance", 0);
    posVar = {num(d, "sourcePositionVariancex", 0), num(d, "sourcePositionVariancey", 0)};
    // The number is truncated first, so 1.7 still selects Radial; values that do not truncate to 1
    // select Gravity.
    emitterType = static_cast<int>(num(d, "emitterType", 0)) == 1 ? EmitterType::Radial
                                                                  : EmitterType::Gravity;
    gravity = {num(d, "gravityx", 0), num(d, "gravityy", 0)};
    speed = num(d, "speed", 0);
    speedVar = num(d, "speedVariance", 0);
    radialAccel = num(d, "radialAcceleration", 0);
    radialAccelVar = num(d, "radialAccelVariance", 0);
    tangentialAccel = num(d, "tangentialAcceleration", 0);
    tangentialAccelVar = num(d, "tangentialAccelVariance", 0);
    rotationIsDir = d["rotationIsDir"].asBool(false);
    startRadius = num(d, "maxRadius", 0);
    startRadiusVar = num(d, "maxRadiusVariance", 0);
    endRadius = num(d, "minRadius", 0);
    endRadiusVar = num(d, "minRadiusVariance", 0);
    rotatePerSecond = num(d, "rotatePerSecond", 0);
    rotatePerSecondVar = num(d, "rotatePerSecondVariance", 0);
    startSize = num(d, "startParticleSize", 0);
    startSizeVar = num(d, "startParticleSizeVariance", 0);
    // A negative end size tells emit to keep the start size for the particle's whole life.
    endSize = num(d, "finishParticleSize", -1);
    endSizeVar = num(d, "finishParticleSizeVariance", 0);
    startColor = color(d, "startColor", {1, 1, 1, 1});
    startColorVar = color(d, "startColorVariance", {0, 0, 0, 0});
    endColor = color(d, "finishColor", {1, 1, 1, 0});
    endColorVar = color(d, "finishColorVariance", {0, 0, 0, 0});
    startSpin = num(d, "rotationStart", 0);
    startSpinVar = num(d, "rotationStartVariance", 0);
    endSpin = num(d, "rotationEnd", 0);
    endSpinVar = num(d, "rotationEndVariance", 0);
    // GL blend factors: a destination of GL_ONE means the particles add light.
    blend = d["blendFuncDestination"].asInt(771) == 1 ? BlendMode::Additive : BlendMode::Normal;
    // Without a rate the designer's rule applies: the pool refills once per lifespan.
    float rate = num(d, "emissionRate", 0);
    // With 100 particles and a life of 2 seconds this gives 50 per second. A rate of zero or less
    // counts as absent, and if life is zero too, nothing is emitted.
    emissionRate = rate > 0 ? rate : (life > 0 ? static_cast<float>(maxParticles) / life : 0);
    textureFileName = d["textureFileName"].asString();
    textureImageData.clear();
    const std::string& embedded = d["textureImageData"].asString();
    if (!embedded.empty()) {
        std::vector<std::uint8_t> raw;
        if (decodeBase64(embedded, raw)) {
            std::vector<std::uint8_t> inflated;
            if (inflateIfCompressed(raw, inflated)) textureImageData = std::move(inflated);
        }
    }
    return true;
}

// Collects 6 bits per character and writes a byte whenever 8 are available. Padding is optional:
// "TWE" and "TWE=" both give the two bytes "Ma", and the 2 spare bits are dropped. On failure, out
// may hold the bytes decoded so far.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            padding = true;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return false;
        // After the first '=' only more '=' or white space may follow.
        if (padding) return false;
        // Old bits shifted out at the top are already written; at most 12 bits are pending here.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

bool inflateIfCompressed(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                         std::size_t maxBytes) {
    bool gzip = in.size() >= 2 && in[0] == 0x1f && in[1] == 0x8b;
    // A zlib header names method 8 in its low four bits, and its first two bytes form a multiple
    // of 31: 0x78 0x9c is 30876, or 31 * 996. A PNG starts with 0x89 and so passes through
    // unchanged.
    bool zlibHeader = in.size() >= 2 && (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
    if (!gzip && !zlibHeader) {
        out = in;
        return true;
    }
    z_stream zs{};
    // 15 is the largest window size, and adding 32 lets zlib detect a gzip or zlib header by
    // itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    out.clear();
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        // Only the part of chunk that inflate filled is appended.
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Checked after each chunk, so out outgrows the limit by at most one chunk before the loop
        // gives up.
        if (out.size() > maxBytes) {
            rc = Z_DATA_ERROR;
            break;
        }
        // Input is used up and inflate left room in chunk, so no output is pending and the end
        // marker will not come. With a full chunk, more output may be waiting and the loop goes
        // on.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // truncated stream
            break;
        }
    }
    inflateEnd(&zs);
    // A failed stream leaves no partial data behind for the caller.
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

}  // namespace engine
