#pragma once
// A pointer over a job's goal that bobs up and down so a child sees where to go.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class BobbingArrow : public Behaviour {
  public:
    float height = 0.4f; // how far it bobs, up and down from its rest
    float speed = 3.0f;  // radians per second

    static void bind(ClassBuilder<BobbingArrow>& c);
    void onUpdate() override;

  private:
    Vector3 rest_;
    float phase_ = 0;
    bool started_ = false;
};

} // namespace candy
