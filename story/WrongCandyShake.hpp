#pragma once
// A gentle answer to a wrong candy, beside the hand-over area's own checker: while a request is
// open, a candy of another kind makes the customer nearest the area shake its head (a trigger
// of its animation state machine). The director is not told; it still ignores the candy.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
class DirectorLevel1;

class WrongCandyShake : public Behaviour {
  public:
    Ref<DirectorLevel1> ld;
    std::string trigger = "shake";
    int shakes = 0; // how many times a customer shook its head

    static void bind(ClassBuilder<WrongCandyShake>& c);
    void onTriggerEnter(Collider& other) override;
};

} // namespace candy
