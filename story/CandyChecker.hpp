#pragma once
// The hand-over area in front of the counter: a candy that touches it is offered to the
// level's director, before the finger is lifted.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class DirectorLevel1;

class CandyChecker : public Behaviour {
  public:
    Ref<DirectorLevel1> ld;

    static void bind(ClassBuilder<CandyChecker>& c);
    void onTriggerEnter(Collider& other) override;
};

} // namespace candy
