#pragma once
// The candy machine's opening: a candy of the colour the child asked for, dropped in, closes
// the open request. Anything else leaves the request as it is; a candy of another colour while
// a child waits only makes the machine shake its head, if it has a refusal to play.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class Level5Director;

class leve5candyChecker : public Behaviour {
  public:
    Ref<Level5Director> ld;
    Ref<Animator> refuse; // optional: its trigger "refuse" plays for a candy of another colour

    static void bind(ClassBuilder<leve5candyChecker>& c);
    void onTriggerEnter(Collider& other) override;
};

} // namespace candy
