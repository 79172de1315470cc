#pragma once
// A spinner: its node turns about the world's vertical axis at 100 degrees a second of game
// time, so it stands still while the game is paused.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;

class Rotate : public Behaviour {
  public:
    static constexpr float kDegreesPerSecond = 100;

    Vector3 angle; // the node's world Euler angles, as this spinner sets them

    static void bind(ClassBuilder<Rotate>& c);
    void onStart() override;
    void onUpdate() override;
};

} // namespace candy
