#pragma once
// An empty component that level data may still carry; it has no fields and does nothing.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class NewBehaviourScript : public Behaviour {
  public:
    static void bind(ClassBuilder<NewBehaviourScript>& c);
};

} // namespace candy
