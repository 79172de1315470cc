#pragma once
// The candy bus: the player drives to every stop; each stop's hand-over reports here, and the
// level-complete screen shows when the count of served stops reaches `totalObjectives` (compared
// for equality after each stop, so a count the stops cannot reach never completes).

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class ld10 : public Behaviour {
  public:
    int totalObjectives = 0; // stops to serve
    Ref<Node> LevelComplete;
    int current = 0; // stops served so far

    static void bind(ClassBuilder<ld10>& c);
    void onStart() override;
    void objComplete();
};

} // namespace candy
