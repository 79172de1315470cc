#pragma once
// A simple particle effect: points that leave the node in a cone around its forward axis, fly
// under an optional pull of gravity, change colour over their life and die. The simulation is
// plain data stepped on the CPU in the frame's animation phase (so it runs headless too); the
// window draws each particle as a round, camera-facing billboard.
//
// `maxParticles` is the live count limit: lowering it removes the oldest particles beyond it at
// the next step. Hiding the node clears the effect; showing it again starts afresh.
//
// A system marked `overInterface` is drawn after the user interface, in front of everything the
// camera sees and of the screen's panels (not of a full-screen fade that hides the scene).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

struct Particle {
    Vector3 position; // world space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

class ParticleSystem : public Behaviour {
  public:
    int maxParticles = 1000;
    float emissionRate = 20; // particles per second
    float lifetime = 2;      // seconds
    float startSpeed = 2;    // metres per second
    float startSize = 0.2f;  // metres
    float endSize = 0.2f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0;        // share of the world's 9.81 m/s² pull
    float coneAngle = 25;     // degrees either side of the forward axis
    float emitterRadius = 0;  // metres around the node's position
    float randomness = 0.25f; // spread of speed, size and lifetime, 0 to 1
    bool playOnAwake = true;
    bool looping = true; // false: emits for `lifetime` seconds, then stops
    int seed = 1;
    // Drawn over the user interface, without hiding behind the scene (a celebration's confetti).
    bool overInterface = false;

    static void bind(ClassBuilder<ParticleSystem>& c);

    void onEnable() override;
    void onDisable() override;

    void Play();
    void Stop(); // no new particles; the live ones finish their lives
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }

    // One simulation step of `dt` seconds (the world calls it with the scaled frame time).
    void simulate(float dt);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle at its age.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

  private:
    float random01();
    void spawn();

    std::vector<Particle> particles_;
    float emitCarry_ = 0;
    float playTime_ = 0;
    bool playing_ = false;
    std::uint32_t rng_ = 0;
};

} // namespace candy
