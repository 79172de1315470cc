#pragma once
// Steps every shown particle system once per frame, after routines and delayed calls, with the
// scaled frame time: effects stand still while the game is paused.

#include "engine/core/World.hpp"

#include <vector>

namespace candy {

class ParticleSystem;

class ParticleSimulation : public WorldService {
  public:
    explicit ParticleSimulation(World& world) : world_(world) {}
    void add(ParticleSystem* system);
    void remove(ParticleSystem* system);
    size_t size() const { return systems_.size(); }
    // The shown systems, in the order they were shown (what the renderer draws).
    const std::vector<Ref<ParticleSystem>>& systems() const { return systems_; }
    void animate() override;

  private:
    World& world_;
    std::vector<Ref<ParticleSystem>> systems_;
    std::vector<Ref<ParticleSystem>> stepping_;
};

} // namespace candy
