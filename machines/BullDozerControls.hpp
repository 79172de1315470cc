#pragma once
// The bulldozer: its push arm and its blade pivot about local X from "BulldozerArm" and
// "BulldozerHand"; the arm's sign is the other way round (+1 lowers its angle).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;

class BullDozerControls : public Behaviour {
  public:
    Ref<Node> arm;
    Ref<Node> hand;
    float minArm = 0, maxArm = 0;
    float minHand = 0, maxHand = 0;
    int StateArm = 0, StateHand = 0;
    float angle = 0;
    Vector3 value;

    static void bind(ClassBuilder<BullDozerControls>& c);
    void onFixedUpdate() override;
};

} // namespace candy
