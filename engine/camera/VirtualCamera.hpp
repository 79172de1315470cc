#pragma once
// A prepared view for the camera rig: where the main camera should stand and look while this
// view is live. The live view is the enabled one with the highest priority (ties go to the one
// enabled last); when another view goes live, the rig blends the main camera over to it in the
// new view's blend time. See CameraRig.hpp.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class VirtualCamera : public Behaviour {
  public:
    int priority = 10;
    float blendTime = 1.5f; // seconds the rig takes to blend to this view; 0 cuts
    float fieldOfView = 0;  // vertical, degrees; 0 keeps the main camera's own

    static void bind(ClassBuilder<VirtualCamera>& c);
    void onEnable() override;
    void onDisable() override;
    // Whether the rig shows this view now (blending to it counts).
    bool isLive() const;
};

} // namespace candy
