#pragma once
// An on-screen button that holds a named axis at `value` (usually -1 or +1) while pressed and
// gives it back (0) when released, hidden or disabled. Each button feeds the axis as its own
// source, so two buttons or a keyboard on one axis add up (clamped to -1..1).
// It needs a raycast-target graphic on its node (or below) to receive the press.

#include "engine/input/OnScreenControl.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class AxisButton : public OnScreenControl {
  public:
    std::string axis;
    float value = 1;

    static void bind(ClassBuilder<AxisButton>& c);

  protected:
    void pressed(Vector2 screen) override;
    void released() override;
};

} // namespace candy
