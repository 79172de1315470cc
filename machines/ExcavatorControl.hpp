#pragma once
// The excavator: its upper structure swings, its boom, arm and bucket pivot one behind the
// other, each from its named axis by the limited joint step; a marker follows a chosen point.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;

class ExcavatorControl : public Behaviour {
  public:
    Ref<Node> body; // swings about local Y
    Ref<Node> lBow; // boom, about local Z
    Ref<Node> arm;  // about local Z
    Ref<Node> hand; // bucket, about local Z
    float minBody = 0, maxBody = 0;
    float minLBow = 0, maxLBow = 0;
    float minArm = 0, maxArm = 0;
    float minHand = 0, maxHand = 0;
    int StateBody = 0, StateLBow = 0, StateArm = 0, StateHand = 0;
    float angle = 0;
    Ref<Node> projector; // kept at the position of `pos`
    Ref<Node> pos;
    Vector3 value;     // boom and arm increment per physics step; the bucket turns twice as far
    Vector3 bodyvalue; // swing increment per physics step

    static void bind(ClassBuilder<ExcavatorControl>& c);
    void onFixedUpdate() override;
};

} // namespace candy
