#pragma once
// The road roller's drum: an intermediate node takes the turn of a wheel about the vertical
// at once, and the drum follows that node with a lag.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class RoadRoller : public Behaviour {
  public:
    Ref<Node> wheel;
    Ref<Node> roller;
    Ref<Node> other;

    static void bind(ClassBuilder<RoadRoller>& c);
    void onFixedUpdate() override;
};

} // namespace candy
