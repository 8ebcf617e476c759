#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Rounds to nearest, so 0.5 gives 128; the clamp keeps the result within a byte.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const ParticleSystemDef& def) {
    return createInitialized<ParticleSystem>(
        [&](ParticleSystem& system) { return system.initWithDef(def); });
}

bool ParticleSystem::initWithDef(const ParticleSystemDef& def) {
    def_ = def;
    total_ = std::clamp(def.totalParticles, 1u, kMaxParticles);
    particles_.resize(total_);
    vertices_.resize(static_cast<std::size_t>(total_) * 4);
    indices_.resize(static_cast<std::size_t>(total_) * 6);
    // Slot i always owns vertices 4i to 4i + 3, so the indices never change: slot 2 gets 8, 9, 10
    // and 8, 10, 11, two triangles sharing a diagonal.
    for (unsigned i = 0; i < total_; ++i) {
        const int b = static_cast<int>(i * 4);
        const int quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(i) * 6);
    }
    rng_ = def.seed ? def.seed : 1;  // xorshift never leaves 0
    active_ = true;
    scheduleUpdateWithPriority(1);
    return true;
}

float ParticleSystem::random() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The 32-bit state divided by half its range gives 0 to 2, which is then shifted to -1 to 1.
    return static_cast<float>(rng_) / 2147483647.5f - 1.0f;
}

ParticleColor ParticleSystem::spread(const ParticleColor& base, const ParticleColor& var) {
    const float r = base.r + var.r * random();
    const float g = base.g + var.g * random();
    const float b = base.b + var.b * random();
    const float a = base.a + var.a * random();
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
}

// The generator is not reseeded, so a restarted system carries on its random sequence instead of
// repeating the first run.
void ParticleSystem::resetSystem() {
    count_ = 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Needs a free slot, which the loop in update checks. A life of zero or less makes no particle,
// which also keeps the divisions by life valid; the caller still spends its unit, so its loop
// ends.
void ParticleSystem::emit() {
    const float life = def_.life + def_.lifeVar * random();
    if (life <= 0)
        return;
    Particle& p = particles_[count_++];
    // Braces evaluate left to right, so x takes the first draw and a seed keeps giving the same
    // run.
    const Vec2 spreadAt{def_.positionVar.x * random(), def_.positionVar.y * random()};
    p.position = getPosition() + sourcePosition_ + spreadAt;
    const float angle = degreesToRadians(def_.angle + def_.angleVar * random());
    const float speed = def_.speed + def_.speedVar * random();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.color = spread(def_.startColor, def_.startColorVar);
    const ParticleColor end = spread(def_.endColor, def_.endColorVar);
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};
    p.size = std::max(0.0f, def_.startSize + def_.startSizeVar * random());
    const float endSize = std::max(0.0f, def_.endSize + def_.endSizeVar * random());
    // Change per second that reaches the end size just as life runs out: 20 to 46 over 2 seconds
    // is 13 per second.
    p.sizeDelta = (endSize - p.size) / life;
    p.timeLeft = life;
}

void ParticleSystem::update(float dt) {
    // Particles are only seen: unseen steps drop them and emit none, and keep
    // the system's time, so it stops when it would have.
    const bool unseen = getContext().stepsUnseen;
    if (unseen)
        count_ = 0;
    for (unsigned i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            p = particles_[--count_];  // order does not matter, so fill the hole
            continue;
        }
        p.velocity += def_.gravity * dt;
        p.position += p.velocity * dt;
        p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                   p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        ++i;
    }
    if (!active_)
        return;
    elapsed_ += dt;
    if (!unseen && def_.emissionRate > 0) {
        emitCounter_ += def_.emissionRate * dt;
        while (emitCounter_ >= 1 && count_ < total_) {
            emit();
            emitCounter_ -= 1;
        }
        // A full pool does not save up a burst for when it drains.
        emitCounter_ = std::min(emitCounter_, 1.0f);
    }
    if (def_.duration >= 0 && elapsed_ >= def_.duration)
        stopSystem();
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) {
    if (count_ == 0 || opacity <= 0)
        return;
    // Particles are kept in the parent's space.
    const AffineTransform parentToWorld = toWorld * nodeToParentTransform().inverse();
    for (unsigned i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        const float h = p.size / 2;
        const Color4B c{channel(p.color.r), channel(p.color.g), channel(p.color.b),
                        channel(p.color.a * opacity)};
        Vertex* v = &vertices_[static_cast<std::size_t>(i) * 4];
        // The lower corners take v = 1 because texture rows run downwards while points run
        // upwards.
        v[0] = {parentToWorld.apply(p.position + Vec2(-h, -h)), c, 0, 1};
        v[1] = {parentToWorld.apply(p.position + Vec2(h, -h)), c, 1, 1};
        v[2] = {parentToWorld.apply(p.position + Vec2(h, h)), c, 1, 0};
        v[3] = {parentToWorld.apply(p.position + Vec2(-h, h)), c, 0, 0};
    }
    queue.addTriangles(texture_ ? texture_->handle() : 0, def_.blend, vertices_.data(),
                       static_cast<std::size_t>(count_) * 4, indices_.data(),
                       static_cast<std::size_t>(count_) * 6);
}

ParticleSmoke* ParticleSmoke::create() {
    return createInitialized<ParticleSmoke>(
        [&](ParticleSmoke& smoke) { return smoke.initWithDef(definition()); });
}

// A mean life of 3 s at 36 per second keeps about 108 particles alive, within the pool of 120. The
// seed stays at its default, so every smoke made from these settings draws the same random
// sequence.
ParticleSystemDef ParticleSmoke::definition() {
    ParticleSystemDef d;
    d.totalParticles = 120;
    d.duration = -1;
    d.life = 3;
    d.lifeVar = 0.8f;
    d.emissionRate = 36;  // about the pool's worth over a life
    d.speed = 22;
    d.speedVar = 8;
    d.angle = 90;
    d.angleVar = 18;
    d.gravity = {-3, 5};  // a light breeze and a slow rise
    d.positionVar = {10, 3};
    d.startSize = 20;
    d.startSizeVar = 6;
    d.endSize = 46;
    d.endSizeVar = 8;
    d.startColor = {0.72f, 0.72f, 0.72f, 0.8f};
    d.startColorVar = {0, 0, 0, 0.1f};  // a tint per channel would colour the grey
    d.endColor = {0.38f, 0.38f, 0.38f, 0};
    d.blend = BlendMode::Alpha;
    return d;
}

}  // namespace engine
