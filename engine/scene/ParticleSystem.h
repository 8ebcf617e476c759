#pragma once

// Point particles drawn as textured quads. All storage (particles, vertices,
// indices) is sized when the system is made, so a running system never
// touches the heap, and all randomness comes from the system's own generator,
// so a run is repeatable and leaves the C library's generator to the game.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

/// A colour with float channels, 0..1.
struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

/// How a system emits and moves its particles. Each "Var" is the half-width of
/// a uniform spread around its value.
struct ParticleSystemDef {
    /// Largest number of live particles; clamped to 1..kMaxParticles.
    unsigned totalParticles = 100;
    /// Seconds the system emits after a start; negative: until stopped.
    float duration = -1;
    /// Particles per second.
    float emissionRate = 30;
    /// Seconds a particle lives.
    float life = 1, lifeVar = 0;
    /// Points per second along the emission angle.
    float speed = 50, speedVar = 0;
    /// Degrees, counter-clockwise from +x (90 is straight up).
    float angle = 90, angleVar = 0;
    /// Points per second squared, applied to every particle.
    Vec2 gravity;
    /// Spread of the emission point around the source position, in points.
    Vec2 positionVar;
    /// Edge of the particle's square in points, at birth and at death.
    float startSize = 16, startSizeVar = 0;
    float endSize = 16, endSizeVar = 0;
    ParticleColor startColor, startColorVar{0, 0, 0, 0};
    ParticleColor endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    BlendMode blend = BlendMode::Alpha;
    /// Seed of the system's own generator.
    std::uint32_t seed = 0x5EED1234u;
};

class ParticleSystem : public Node {
  public:
    static constexpr unsigned kMaxParticles = 10000;

    /// An active system: it emits and moves its particles in every frame
    /// while it is in a running scene.
    static ParticleSystem* create(const ParticleSystemDef& def);
    bool initWithDef(const ParticleSystemDef& def);
    const char* className() const override { return "ParticleSystem"; }

    /// Shown on every particle, whole; without a texture particles are plain
    /// coloured squares.
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }
    /// Emission point relative to the node's position. Particles are born at
    /// position + source position and then live in the parent's space, so a
    /// moving system leaves a trail behind it.
    void setSourcePosition(Vec2 p) { sourcePosition_ = p; }
    Vec2 getSourcePosition() const { return sourcePosition_; }

    /// Removes every particle and emits anew.
    void resetSystem();
    /// Emits no more; live particles run out their lives.
    void stopSystem();
    /// True while emitting.
    bool isActive() const { return active_; }
    unsigned getParticleCount() const { return count_; }
    unsigned getTotalParticles() const { return total_; }
    const ParticleSystemDef& def() const { return def_; }

    void update(float dt) override;
    /// Every live particle as one quad, all in a single draw call.
    void draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) override;

  private:
    struct Particle {
        Vec2 position;  // parent space
        Vec2 velocity;
        ParticleColor color, colorDelta;  // per second
        float size, sizeDelta;
        float timeLeft;
    };

    void emit();
    /// Uniform in [-1, 1], from the system's own xorshift generator.
    float random();
    ParticleColor spread(const ParticleColor& base, const ParticleColor& var);

    ParticleSystemDef def_;
    unsigned total_ = 0;
    unsigned count_ = 0;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    RefPtr<Texture> texture_;
    Vec2 sourcePosition_;
    bool active_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::uint32_t rng_ = 1;
};

/// The built-in smoke: greyish puffs that rise slowly, spread and fade.
class ParticleSmoke : public ParticleSystem {
  public:
    static ParticleSmoke* create();
    /// The smoke's settings.
    static ParticleSystemDef definition();
    const char* className() const override { return "ParticleSmoke"; }
};

}  // namespace engine
