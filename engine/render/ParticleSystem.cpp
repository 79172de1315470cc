/*
 * Emits, moves and ages the particles of one effect, and works out the colour and size each has at
 * its age. Enabling seeds the generator and joins the world's ParticleSimulation, which calls
 * simulate once a frame; disabling leaves it and empties the list. A step moves the live
 * particles, drops the expired ones, trims to the limit and then, while playing, turns elapsed
 * time into spawns. Emit and the timed emission both go through spawn, so they draw from one
 * random sequence.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/core/World.hpp"
#include "engine/render/ParticleSimulation.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::bind(ClassBuilder<ParticleSystem>& c) {
    c.field("maxParticles", &ParticleSystem::maxParticles);
    c.field("emissionRate", &ParticleSystem::emissionRate);
    c.field("lifetime", &ParticleSystem::lifetime);
    c.field("startSpeed", &ParticleSystem::startSpeed);
    c.field("startSize", &ParticleSystem::startSize);
    c.field("endSize", &ParticleSystem::endSize);
    c.field("startColor", &ParticleSystem::startColor);
    c.field("endColor", &ParticleSystem::endColor);
    c.field("gravity", &ParticleSystem::gravity);
    c.field("coneAngle", &ParticleSystem::coneAngle);
    c.field("emitterRadius", &ParticleSystem::emitterRadius);
    c.field("randomness", &ParticleSystem::randomness);
    c.field("playOnAwake", &ParticleSystem::playOnAwake);
    c.field("looping", &ParticleSystem::looping);
    c.field("seed", &ParticleSystem::seed);
    c.field("overInterface", &ParticleSystem::overInterface);
    c.op("Play", &ParticleSystem::Play);
    c.op("Stop", &ParticleSystem::Stop);
    c.op("Clear", &ParticleSystem::Clear);
    c.op("Emit", &ParticleSystem::Emit, {"count"});
}

void ParticleSystem::onEnable() {
    // Seeding on every enable makes the effect repeat its random sequence. Seed 0 gives state 1,
    // because xorshift can never leave 0.
    rng_ = static_cast<std::uint32_t>(seed) * 2654435761u + 1u;
    world().service<ParticleSimulation>().add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::onDisable() {
    if (auto* sim = world().findService<ParticleSimulation>()) sim->remove(this);
    Clear();
    playing_ = false;
}

void ParticleSystem::Play() {
    // Play on a system already playing keeps its clock, so it does not prolong a non-looping run.
    if (!playing_) playTime_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitCarry_ = 0;
}

void ParticleSystem::Clear() {
    particles_.clear();
    emitCarry_ = 0;
}

void ParticleSystem::Emit(int count) {
    // Does not look at playing_, so a burst works on a stopped system too; it ends early at the
    // live limit.
    for (int i = 0; i < count && particleCount() < std::max(0, maxParticles); ++i)
        spawn();
}

float ParticleSystem::random01() {
    // xorshift32: cheap, and the same sequence on every run.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::spawn() {
    const float spread = clamp01(randomness);
    // With randomness 0.25 the factor runs from 0.75 to just under 1.25.
    auto vary = [&](float v) { return v * (1.0f + spread * (random01() * 2.0f - 1.0f)); };
    // A direction inside the cone around local +z, turned into world space.
    const float tilt = clampf(coneAngle, 0, 180) * kDegToRad * std::sqrt(random01());
    const float turn = random01() * 2.0f * kPi;
    const Vector3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
    const Node& n = node();
    Particle p;
    Vector3 offset;
    if (emitterRadius > 0) {
        // The square root spreads the points evenly over the disc; a plain random radius would
        // crowd them at the centre.
        const float r = emitterRadius * std::sqrt(random01());
        const float a = random01() * 2.0f * kPi;
        offset = {r * std::cos(a), r * std::sin(a), 0};
    }
    p.position = n.position() + n.rotation() * offset;
    p.velocity = n.rotation() * local * vary(startSpeed);
    // The floor keeps the age / lifetime division in colorOf and sizeOf away from zero.
    p.lifetime = std::max(0.01f, vary(lifetime));
    p.size = vary(1.0f);
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const int limit = std::max(0, maxParticles);
    const Vector3 pull{0, -kGravity * gravity * dt, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += pull;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Oldest first in the list: a lowered limit takes the oldest away.
    if (static_cast<int>(particles_.size()) > limit)
        particles_.erase(particles_.begin(), particles_.begin() + (particleCount() - limit));

    if (!playing_) return;
    playTime_ += dt;
    if (!looping && playTime_ > lifetime) {
        playing_ = false;
        return;
    }
    // The fraction carries over between steps: at 20 a second and steps of 0.02 s it grows 0.4,
    // 0.8, 1.2, which spawns one and leaves 0.2.
    emitCarry_ += std::max(0.0f, emissionRate) * dt;
    while (emitCarry_ >= 1.0f) {
        emitCarry_ -= 1.0f;
        // At the limit the due particle is spent unspawned, so no backlog bursts out once there is
        // room.
        if (particleCount() < limit) spawn();
    }
}

Color ParticleSystem::colorOf(const Particle& p) const {
    return lerp(startColor, endColor, clamp01(p.age / p.lifetime));
}

float ParticleSystem::sizeOf(const Particle& p) const {
    // p.size is a factor near 1, not metres: halfway from 0.2 to 0 with factor 1.25 gives 0.125.
    const float t = clamp01(p.age / p.lifetime);
    return (startSize + (endSize - startSize) * t) * p.size;
}

} // namespace candy
