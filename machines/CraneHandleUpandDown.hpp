#pragma once
// A crane's rope, on the rope node: the axis "Rope" beyond +-0.5 pays the rope out (its local Y
// scale grows) or hauls it in, at a speed that follows the deflection, between `highPoint` and
// `lowPoint`; the hook block moves 15 local units per unit of rope scale.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class CraneHandleUpandDown : public Behaviour {
  public:
    float speed = 0.25f;
    float highPoint = 0.2f;
    float lowPoint = 2.2f;
    Ref<Node> craneHandle; // the hook block

    static constexpr float kHookTravel = -15; // hook block units per unit of rope scale

    static void bind(ClassBuilder<CraneHandleUpandDown>& c);
    void onStart() override;
    void onUpdate() override;
};

} // namespace candy
