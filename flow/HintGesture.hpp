#pragma once
// Moves a hint (the tutorial hand) through the gesture it teaches: from where the camera shows
// one scene node (a candy) to where it shows another (the customer) and back, looping while the
// hint is shown. The hint is a world-space canvas of its own, held a little way in front of the
// main camera and turned to face it, so that it is drawn over the scene and moving it lays out
// no user interface. Without a main camera or either node it stays where it is.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;

class HintGesture : public Behaviour {
  public:
    Ref<Node> from;
    Ref<Node> to;
    float toLift = 0;     // metres above the second node (a customer's node is at its feet)
    float seconds = 1.2f; // one way
    float hold = 0.3f;    // rest at each end
    float depth = 1.2f;   // metres in front of the camera
    Vector2 offset{0, 0}; // screen pixels from the node's point to the hint's centre
    float phase = 0;      // code-set: time into the loop

    static void bind(ClassBuilder<HintGesture>& c);
    void onEnable() override;
    void onLateUpdate() override;
};

} // namespace candy
