#pragma once
// The excavator with a cutting tool: swing, boom and arm from the excavator's axes; the boom
// stops at its limits (no fall-over) and there is no bucket.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class ExcavatorCutterControl : public Behaviour {
  public:
    Ref<Node> body;
    Ref<Node> lBow;
    Ref<Node> arm;
    float minBody = 0, maxBody = 0, minLBow = 0, maxLBow = 0, minArm = 0, maxArm = 0;
    int StateBody = 0, StateLBow = 0, StateArm = 0;
    float angle = 0;
    Vector3 value;
    Vector3 bodyvalue;

    static void bind(ClassBuilder<ExcavatorCutterControl>& c);
    void onFixedUpdate() override;

  private:
    const std::string bodyRot = "ExcvatorBody";
    const std::string arm1 = "ExcvatorArm";
    const std::string arm2 = "ExcvatorForeArm";
};

} // namespace candy
