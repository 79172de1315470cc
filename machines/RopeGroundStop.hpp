#pragma once
// Keeps a crane's hook, and whatever hangs on it, out of the ground: before the rope moves each
// frame, it sets the rope's `lowPoint` to where the lowest part of the hook and its load would
// come to rest on the first solid thing below, so that paying out more rope stops there (and
// hauling in always works). Never deeper than the rope's own lowPoint from the level data.
// Loads the hook takes ("PickAble") are not in its way: the hook goes down onto them.
//
// It sits on the rope node beside the rope's CraneHandleUpandDown (or names it in `rope`).

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class CraneHandleUpandDown;

class RopeGroundStop : public Behaviour {
  public:
    static constexpr int kExecutionOrder = -10; // before the rope moves

    Ref<CraneHandleUpandDown> rope;
    float clearance = 0.05f; // metres left between the lowest part and the surface
    float maxDrop = 60;      // how far down it looks

    static void bind(ClassBuilder<RopeGroundStop>& c);
    void onStart() override;
    void onUpdate() override;

    // The lowest point of the collision volumes on `root` and under it (its own position where
    // it has none), in world height.
    static float lowestPoint(const Node& root);

  private:
    CraneHandleUpandDown* target();
    float deepest_ = 0; // the rope's lowPoint from the level data
    bool started_ = false;
};

} // namespace candy
