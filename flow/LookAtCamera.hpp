#pragma once
// A billboard: every frame its node turns to face the main camera, world up as up.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class LookAtCamera : public Behaviour {
  public:
    static void bind(ClassBuilder<LookAtCamera>& c);
    void onUpdate() override;
};

} // namespace candy
