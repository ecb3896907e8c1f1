#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemConfig.h"

namespace engine {

// A particle emitter loaded from a particle-designer .plist. Particles live in arrays sized
// once from the definition's maximum, so a running system allocates nothing per frame.
// Chance comes from RandomSource::instance().
class ParticleSystem : public Node {
  public:
    // Where particles live once emitted.
    enum class PositionType {
        Free,      // in the world: moving the emitter leaves them behind
        Relative,  // relative to the emitter's parent: moving the parent carries them along
        Grouped,   // attached to the emitter: they move with it
    };

    // Null when the file is missing or is not a particle definition.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleSystemConfig& config,
                                            Texture* texture = nullptr);

    bool init() override { return initWithConfig(ParticleSystemConfig{}, nullptr); }
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleSystemConfig& config, Texture* texture);

    // Stops emitting; particles already out live on.
    void stopSystem();
    // Removes every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    // No particle left and not emitting.
    bool isFinished() const { return !active_ && count_ == 0; }
    int getParticleCount() const { return count_; }
    int getTotalParticles() const { return static_cast<int>(particles_.size()); }
    float getElapsed() const { return elapsed_; }

    // The system takes itself out of its parent once it has finished.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    const ParticleSystemConfig& getConfig() const { return config_; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }
    void setBlendMode(BlendMode mode) { config_.blend = mode; }
    BlendMode getBlendMode() const { return config_.blend; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    struct Particle {
        Vec2 pos;       // offset from where it was born
        Vec2 startPos;  // the emitter's origin at birth (in the space of the position type)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radial mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const Particle& particleAt(int i) const { return particles_[static_cast<std::size_t>(i)]; }

  private:
    void emit(const Vec2& origin);
    Vec2 currentOrigin() const;
    float rand11();

    ParticleSystemConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    int count_ = 0;
    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool autoRemoveOnFinish_ = false;
    PositionType positionType_ = PositionType::Free;
};

}  // namespace engine
