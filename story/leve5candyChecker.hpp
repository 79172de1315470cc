#pragma once
// The candy machine's opening: a candy of the colour the child asked for, dropped in, closes
// the open request. Anything else is ignored.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Level5Director;

class leve5candyChecker : public Behaviour {
  public:
    Ref<Level5Director> ld;

    static void bind(ClassBuilder<leve5candyChecker>& c);
    void onTriggerEnter(Collider& other) override;
};

} // namespace candy
