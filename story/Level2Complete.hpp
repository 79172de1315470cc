#pragma once
// Level 2's goal volume: the first body of any kind that enters it completes the level.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class Level2Complete : public Behaviour {
  public:
    Ref<Node> lc; // the level-complete screen, hidden until shown

    static void bind(ClassBuilder<Level2Complete>& c);
    void onTriggerEnter(Collider& other) override;
};

} // namespace candy
