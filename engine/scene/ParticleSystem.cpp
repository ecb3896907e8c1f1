/*
 * Runs a particle emitter as a scene node: it loads a definition and its texture, then emits, ages
 * and draws particles as textured quads. Both create functions end in initWithConfig, which sizes
 * the pool, writes the index list and schedules update. Each update emits first, then moves or
 * removes the live particles, and draw turns the survivors into vertices for a single
 * drawTriangles call. Live particles fill slots 0 to count_ - 1 of particles_ without gaps, and
 * emit, update and draw all rely on that.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RandomSource.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Variance can push a channel out of range: 0.9 with a variance of 0.3 can reach 1.2, which
// becomes 1.
Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// Keeps the slash so that a file name can be appended: "fx/fire.plist" gives "fx/". A path without
// a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new ParticleSystem();
    if (!p->initWithFile(plistFile)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleSystemConfig& config,
                                                 Texture* texture) {
    auto* p = new ParticleSystem();
    if (!p->initWithConfig(config, texture)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plistFile);
    if (full.empty()) return false;
    ParticleSystemConfig config;
    if (!config.load(parsePlist(fu->getStringFromFile(full)))) return false;

    Texture* texture = nullptr;
    TextureCache* cache = TextureCache::getInstance();
    if (!config.textureFileName.empty()) {
        // The picture sits next to the definition, or anywhere on the search paths.
        std::string beside = directoryOf(full) + config.textureFileName;
        if (config.textureFileName.find("..") == std::string::npos && fu->isFileExist(beside))
            texture = cache->addImage(beside);
        // The bare file name may already be the key of a cached texture, so the cache is asked
        // before the search paths.
        if (!texture) texture = cache->getTextureForKey(config.textureFileName);
        if (!texture && fu->isFileExist(config.textureFileName))
            texture = cache->addImage(config.textureFileName);
    }
    if (!texture && !config.textureImageData.empty()) {
        // Systems built from the same definition share one decoded picture through this key. If
        // decoding fails, texture stays null and the system is still created.
        const std::string key = full + "#embedded";
        texture = cache->getTextureForKey(key);
        if (!texture) {
            DecodedImage img =
                decodeImageData(config.textureImageData.data(), config.textureImageData.size());
            if (img.valid()) texture = cache->addImage(key, img.width, img.height, img.rgba.data());
        }
    }
    // initWithConfig copies the whole config, so the picture bytes are dropped first; otherwise
    // each system would carry its own copy.
    config.textureImageData.clear();
    config.textureImageData.shrink_to_fit();
    return initWithConfig(config, texture);
}

bool ParticleSystem::initWithConfig(const ParticleSystemConfig& config, Texture* texture) {
    config_ = config;
    texture_ = texture;
    const auto n = static_cast<std::size_t>(std::max(0, config_.maxParticles));
    particles_.assign(n, Particle{});
    vertices_.assign(n * 4, Vertex{});
    indices_.resize(n * 6);
    // The indices depend only on the slot, so they are written once here. Slot 1 starts at vertex
    // 4 and gets 4, 5, 6, 4, 6, 7.
    for (std::size_t i = 0; i < n; ++i) {
        const int base = static_cast<int>(i * 4);
        const int quad[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) indices_[i * 6 + static_cast<std::size_t>(k)] = base + quad[k];
    }
    count_ = 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = true;
    scheduleUpdate();
    return true;
}

// Maps a draw u to 2u - 1, so 0.75 becomes 0.5. Multiplied by a variance, it spreads a value to
// both sides of its base.
float ParticleSystem::rand11() {
    return RandomSource::instance().uniformFloat() * 2.0f - 1.0f;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    // The old particles stay in their slots but no longer count as live; emit overwrites them.
    count_ = 0;
}

// The emitter's origin in the space where particles live: world, parent, or the node itself, where
// it is zero. emit stores it at birth and draw compares it with the current one.
Vec2 ParticleSystem::currentOrigin() const {
    switch (positionType_) {
        case PositionType::Free:
            return convertToWorldSpace(Vec2{});
        case PositionType::Relative:
            return getPosition();
        case PositionType::Grouped:
            break;
    }
    return {};
}

void ParticleSystem::emit(const Vec2& origin) {
    // The caller must make sure that count_ is below the pool size, as the loop in update does.
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    const ParticleSystemConfig& c = config_;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * rand11());
    p.pos = {c.posVar.x * rand11(), c.posVar.y * rand11()};
    p.startPos = origin;

    Color4F start = clampColor({c.startColor.r + c.startColorVar.r * rand11(),
                                c.startColor.g + c.startColorVar.g * rand11(),
                                c.startColor.b + c.startColorVar.b * rand11(),
                                c.startColor.a + c.startColorVar.a * rand11()});
    Color4F end = clampColor(
        {c.endColor.r + c.endColorVar.r * rand11(), c.endColor.g + c.endColorVar.g * rand11(),
         c.endColor.b + c.endColorVar.b * rand11(), c.endColor.a + c.endColorVar.a * rand11()});
    // A lifetime of zero would divide by zero below, so 1 stands in for it. The deltas are changes
    // per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * rand11());
    p.size = startSize;
    if (c.endSize < 0) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * rand11());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = c.startSpin + c.startSpinVar * rand11();
    float endSpin = c.endSpin + c.endSpinVar * rand11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    float a = degreesToRadians(c.angle + c.angleVar * rand11());
    if (c.emitterType == ParticleSystemConfig::EmitterType::Gravity) {
        float s = c.speed + c.speedVar * rand11();
        p.dir = Vec2{std::cos(a), std::sin(a)} * s;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rand11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rand11();
        // atan2 measures counterclockwise while rotation is clockwise, hence the minus sign. The
        // direction is taken at birth only; later turns of dir do not change the rotation.
        if (c.rotationIsDir) p.rotation = -radiansToDegrees(std::atan2(p.dir.y, p.dir.x));
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * rand11();
        float endRadius = c.endRadius + c.endRadiusVar * rand11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Holds radians per second, because update adds it to angle, which is in radians too.
        p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * rand11());
    }
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        // Seconds per particle. At 50 particles per second this is 0.02, so a frame of 0.05
        // seconds emits two and carries about 0.01 over in emitCounter_.
        const float rate = 1.0f / config_.emissionRate;
        const int total = static_cast<int>(particles_.size());
        // Emission never runs ahead of the pool: a frame with a full pool drops its share.
        if (count_ < total) emitCounter_ += dt;
        const Vec2 origin = currentOrigin();
        while (count_ < total && emitCounter_ > rate) {
            emit(origin);
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (config_.duration >= 0 && config_.duration < elapsed_) stopSystem();
    } else if (active_) {
        // Without an emission rate the clock still runs, so a system with a set duration can
        // finish. A negative duration never ends here.
        elapsed_ += dt;
        if (config_.duration >= 0 && config_.duration < elapsed_) stopSystem();
    }

    const bool gravityMode = config_.emitterType == ParticleSystemConfig::EmitterType::Gravity;
    int i = 0;
    while (i < count_) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last live particle takes the dead one's place.
            particles_[static_cast<std::size_t>(i)] =
                particles_[static_cast<std::size_t>(count_ - 1)];
            --count_;
            // The index stays put, because the particle just moved into this slot has not been
            // aged in this frame yet.
            continue;
        }
        if (gravityMode) {
            Vec2 radial = p.pos.normalized();
            Vec2 tangential{-radial.y, radial.x};
            // The perpendicular above had to be taken first, while radial was still unscaled;
            // otherwise the radial acceleration would leak into the tangential one.
            radial *= p.radialAccel;
            tangential *= p.tangentialAccel;
            p.dir += (radial + tangential + config_.gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Replaces the random birth offset from emit. Angle 0 with radius 10 lies at (-10, 0),
            // left of the origin.
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Rounding in the summed steps could take a shrinking size just below zero.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Removal comes last because the parent may hold the final reference, so no member may be
    // touched afterwards.
    if (autoRemoveOnFinish_ && isFinished() && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (count_ == 0) return;
    const Vec2 origin = currentOrigin();
    const float opacity = static_cast<float>(drawOpacity_) / 255.0f;
    const float tr = drawColor_.r / 255.0f, tg = drawColor_.g / 255.0f, tb = drawColor_.b / 255.0f;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        Vec2 center = p.pos;
        // Cancels the emitter's movement since birth. With a plain translation, a particle born at
        // x = 100 from an emitter now at 130 is shifted by -30, and nodeToWorld brings it back to
        // 100.
        if (positionType_ != PositionType::Grouped) center += p.startPos - origin;
        const float half = p.size * 0.5f;
        // Spin is clockwise on screen, as for nodes.
        const float r = -degreesToRadians(p.rotation);
        const float cr = std::cos(r), sr = std::sin(r);
        // Counterclockwise from the bottom left, matching the index pattern from initWithConfig.
        // The bottom corners take v = 1, so the picture's first row ends up at the top.
        const Vec2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {1, 1, 0, 0};
        Color4B color =
            Color4F{p.color.r * tr, p.color.g * tg, p.color.b * tb, p.color.a * opacity}.toBytes();
        Vertex* v = &vertices_[static_cast<std::size_t>(i) * 4];
        for (int k = 0; k < 4; ++k) {
            Vec2 local{center.x + corners[k].x * cr - corners[k].y * sr,
                       center.y + corners[k].x * sr + corners[k].y * cr};
            // Vertices are stored in world coordinates, so the whole system fits into one draw
            // call.
            Vec2 w = nodeToWorld.apply(local);
            v[k] = Vertex{w.x, w.y, us[k], vs[k], color};
        }
    }
    renderer.drawTriangles(texture_.get(), config_.blend, vertices_.data(), count_ * 4,
                           indices_.data(), count_ * 6);
}

}  // namespace engine
