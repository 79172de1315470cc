#pragma once
// A designer's link from one node to another; nothing reads it.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class OtherReference : public Behaviour {
  public:
    Ref<Node> other;

    static void bind(ClassBuilder<OtherReference>& c);
};

} // namespace candy
