#pragma once
// The compact excavator: no swing; boom and arm pivot about local X (with the boom's fall-over
// to the arm), the bucket about local Z, from the excavator's axes.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;

class CompactExcavatorControl : public Behaviour {
  public:
    Ref<Node> lBow;
    Ref<Node> arm;
    Ref<Node> hand;
    float minLBow = 0, maxLBow = 0, minArm = 0, maxArm = 0, minHand = 0, maxHand = 0;
    int StateBody = 0, StateLBow = 0, StateArm = 0, StateHand = 0; // StateBody is read, not used
    float angle = 0;
    Vector3 value;

    static void bind(ClassBuilder<CompactExcavatorControl>& c);
    void onFixedUpdate() override;
};

} // namespace candy
