#pragma once
// A chase camera on the camera's node: it stays behind and above its target, turned with the
// target's heading only (a vehicle that rolls or tips does not roll the view), eases after it
// and looks at a point just above it. A hidden target holds the camera where it is. In a level
// with several machines, `Follow` picks the one to chase from `targets` (and its `offsets`).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class FollowCamera : public Behaviour {
  public:
    Ref<Node> target;
    std::vector<Ref<Node>> targets; // the machines `Follow` chooses from
    Vector3 offset{0, 6, -10};      // in the target's heading: right, up, forward
    // Per target, the offset `Follow` sets with it (a crane seen from its side, a truck from
    // behind); shorter than `targets` or empty keeps the offset as it is.
    std::vector<Vector3> offsets;
    float lookHeight = 1.5f; // metres above the target's origin
    float smoothing = 3;     // per second; higher follows more tightly, 0 snaps

    static void bind(ClassBuilder<FollowCamera>& c);
    void onStart() override;
    void onLateUpdate() override;
    void Follow(int index);

    // The heading about the vertical, in degrees, of a node however it is tipped.
    static float heading(const Node& n);

  private:
    void place(float t);
};

} // namespace candy
