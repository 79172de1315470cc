#pragma once
// A load that a crane's magnet pulls: within `distance` of the magnet it is pulled toward it
// like a spring, harder the farther it is (force = offset x forceFactor x smoothed frame time).

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Rigidbody;

class Magnet : public Behaviour {
  public:
    Ref<Node> magnet;
    float forceFactor = 10;
    float distance = 10;
    Ref<Rigidbody> rb;

    static void bind(ClassBuilder<Magnet>& c);
    void onStart() override;
    void onUpdate() override;

  private:
    Ref<Node> trans;
};

} // namespace candy
