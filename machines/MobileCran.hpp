#pragma once
// The rod crane: its superstructure swings (with the sign the other way round from the other
// machines) and its rod grows and shrinks by its local Y scale; the rope hangs from a point on
// the rod.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class MobileCran : public Behaviour {
  public:
    Ref<Node> body;
    float minBody = 0, maxBody = 0;
    int StateBody = 0, StateLBow = 0;
    Ref<Node> cranRod; // its length is its local Y scale
    Ref<Node> rope;    // moved to `position` every physics step
    float maxrod = 0, minrod = 0;
    float currentsize = 0;
    Ref<Node> position; // where the rope hangs on the rod
    float angle = 0;
    std::string bodycontroll;
    std::string RopeTrollycontroll;

    static constexpr Vector3 kSwing{0, 0.4f, 0};
    static constexpr Vector3 kRod{0, 0.04f, 0};

    static void bind(ClassBuilder<MobileCran>& c);
    void onFixedUpdate() override;
};

} // namespace candy
