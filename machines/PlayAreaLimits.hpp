#pragma once
// Soft walls round the play area, on a vehicle's body: past an edge the vehicle loses its speed
// outwards and is pushed gently back in, harder the further out it is, so it can neither
// leave the area nor bounce off an invisible wall.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>

namespace candy {

template <class T> class ClassBuilder;
class Rigidbody;

class PlayAreaLimits : public Behaviour {
  public:
    Vector3 min{-20, 0, -20}; // x and z are used
    Vector3 max{20, 0, 20};
    float push = 4; // metres per second of speed back in, per metre past the edge

    static void bind(ClassBuilder<PlayAreaLimits>& c);
    void onFixedUpdate() override;

  private:
    // The body on this node, found again only when components changed.
    std::uint64_t foundInTree_ = ~std::uint64_t(0);
    Rigidbody* body_ = nullptr;
};

} // namespace candy
