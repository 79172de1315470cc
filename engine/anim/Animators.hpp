#pragma once
// Advances every enabled Animator of the world once per frame, in the animate phase, in the
// order they were enabled. Animators that are disabled during the pass are skipped.

#include "engine/core/World.hpp"

#include <vector>

namespace candy {

class Animator;

class Animators : public WorldService {
  public:
    explicit Animators(World& world) : world_(world) {}
    void add(Animator& a);
    void remove(Animator& a);
    size_t count() const { return live_; }
    void animate() override;

  private:
    void compact();
    World& world_;
    std::vector<Animator*> list_;
    size_t live_ = 0;
    bool holes_ = false;
};

} // namespace candy
