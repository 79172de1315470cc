#pragma once
// Two simple arm gestures for a character, made by moving one node per hand between a lowered
// and a raised local position: raise the left hand with something shown in it, lower it with
// everything hidden, and a double press with both hands at the cash register. Every move is a
// tween of the local position (default easing); a new one runs alongside any still going.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <functional>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class FKMYIK : public Behaviour {
  public:
    static constexpr float kHandSeconds = 2.0f;
    static constexpr float kPressSeconds = 0.5f;

    Ref<Node> ObjectInLeftHand;
    Vector3 initPosL;  // lowered
    Vector3 finalPosL; // raised
    Ref<Node> ObjectInRightHand;
    Vector3 initPosR;
    Vector3 finalPosR;
    // What the raised hand can hold, hidden in the level data; entry 0 shows with every raise.
    std::vector<Ref<Node>> pickables;

    static void bind(ClassBuilder<FKMYIK>& c);
    void RasieUpL(int index);
    void DownHandL();
    void DownHandR();
    void ResetMove();
    void RegistarUse();

  private:
    void showHeld(int index);
    // Both hands to their raised (or lowered) places in one press phase; `then` runs when the
    // left (raising) or right (lowering) tween completes.
    void pressPhase(bool raise, std::function<void()> then);
};

} // namespace candy
