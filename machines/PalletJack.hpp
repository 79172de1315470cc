#pragma once
// The pallet jack's forks: two on-screen buttons raise and lower them between the fixed heights
// -0.2 and 2.2, and the axis "PalletHand" between `minHand` and `maxHand`, at `moveSpeed` local
// units per second. A button at its limit ends the whole step.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class PalletJack : public Behaviour {
  public:
    Ref<Node> lifter;
    float moveSpeed = 2;
    int StateHand = 0;
    float minHand = 0, maxHand = 0;

    static constexpr float kButtonTop = 2.2f;
    static constexpr float kButtonBottom = -0.2f;

    static void bind(ClassBuilder<PalletJack>& c);
    void UpPointerDown() { moveUp = true; }
    void UpPointerUp() { moveUp = false; }
    void DownPointerDown() { moveDown = true; }
    void DownPointerUp() { moveDown = false; }
    void onFixedUpdate() override;

  private:
    void lift(Node& forks, float direction);
    bool moveUp = false;
    bool moveDown = false;
};

} // namespace candy
