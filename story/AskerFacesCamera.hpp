#pragma once
// Turns the customer who asks to face the camera once it stands at the counter, so that the child
// sees its face while the request is open. It stops turning when the request is answered (the
// director's own turn to leave then starts from there) and never turns a customer still walking.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class DirectorLevel1;

class AskerFacesCamera : public Behaviour {
  public:
    Ref<DirectorLevel1> ld;
    Ref<Node> counter;     // the customer nearest this node asks
    float turnSpeed = 120; // degrees per second

    static void bind(ClassBuilder<AskerFacesCamera>& c);
    void onLateUpdate() override;

  private:
    // Everything a turn is worked out from. When a turn left the customer as it was, the same
    // values again would leave it so again, and the turn is not worked out.
    struct TurnInputs {
        Vector3 camera, asker;
        Quaternion rotation, localRotation, parentRotation;
        float deltaTime = 0, turnSpeed = 0;
        std::uint32_t hasParent = 0; // no padding: the inputs are compared as bytes
    };
    TurnInputs still_;
    bool stillKnown_ = false;
};

} // namespace candy
