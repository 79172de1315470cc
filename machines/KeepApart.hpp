#pragma once
// Room round a machine that other machines keep out of, on each machine's root. Its footprint
// is a capsule on the ground: `radius` round a line of `length` along its heading. A machine
// that is being driven (or one without wheels of its own) and comes into another's room loses
// its speed towards it, is eased back out and cannot climb onto it, so it neither mounts nor
// wedges against another machine and can always drive away. A parked machine stays put.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Rigidbody;
class WheeledVehicle;

class KeepApart : public Behaviour {
  public:
    float radius = 1.5f; // metres round the footprint's line
    float length = 0;    // metres of that line along the heading, centred on the node
    float push = 3;      // metres per second of speed back out, per metre inside

    static void bind(ClassBuilder<KeepApart>& c);
    void onStart() override;
    void onFixedUpdate() override;

    // The footprint's line on the ground (y is 0).
    void footprint(Vector3& a, Vector3& b) const;

  private:
    static constexpr float kEaseOut = 3; // metres per second squared, at most
    std::vector<Ref<KeepApart>> others_;
    // The body and wheels on this node, found again only when components changed.
    std::uint64_t foundInTree_ = ~std::uint64_t(0);
    Rigidbody* body_ = nullptr;
    WheeledVehicle* vehicle_ = nullptr;
    // The footprint as last worked out, for the node's transform version and length then.
    mutable std::uint64_t footprintVersion_ = ~std::uint64_t(0);
    mutable float footprintLength_ = 0;
    mutable Vector3 footprintA_, footprintB_;
};

} // namespace candy
