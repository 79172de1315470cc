#pragma once
// An on-screen joystick: while pressed, the pointer's offset from the centre of the node's rect,
// divided by the radius and kept within the unit circle, feeds two named axes (right and up are
// positive). Releasing it, hiding it or disabling it returns both to 0 and the knob to the centre.

#include "engine/input/OnScreenControl.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
class RectLayout;

class Joystick : public OnScreenControl {
  public:
    std::string horizontalAxis = "Horizontal"; // empty: not fed
    std::string verticalAxis = "Vertical";
    float radius = 0;       // canvas units; 0 means half the smaller side of the rect
    Ref<RectLayout> handle; // the knob, a child centred on the joystick; follows the finger

    static void bind(ClassBuilder<Joystick>& c);

    Vector2 value() const { return value_; }
    void track(Vector2 screen) override;

  protected:
    void pressed(Vector2 screen) override;
    void released() override;

  private:
    Input::AxisId horizontalId_ = 0, verticalId_ = 0;
    Vector2 value_;
};

} // namespace candy
