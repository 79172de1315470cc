#pragma once
// An on-screen joystick: while pressed, the pointer's offset from the centre of the node's rect,
// divided by the radius and kept within the unit circle, feeds two named axes (right and up are
// positive). Releasing it, hiding it or disabling it returns both to 0 and the knob to the centre.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
class RectLayout;

class Joystick : public Behaviour {
  public:
    std::string horizontalAxis = "Horizontal"; // empty: not fed
    std::string verticalAxis = "Vertical";
    float radius = 0;       // canvas units; 0 means half the smaller side of the rect
    Ref<RectLayout> handle; // the knob, a child centred on the joystick; follows the finger

    static void bind(ClassBuilder<Joystick>& c);

    Vector2 value() const { return value_; }
    bool isHeld() const { return held_; }

    void onPointerDown(PointerEvent& e) override;
    void onPointerUp(PointerEvent&) override { release(); }
    void onUpdate() override;
    void onDisable() override { release(); }
    void onDestroy() override { release(); }

  private:
    void follow(Vector2 screen);
    void release();
    bool held_ = false;
    Vector2 value_;
};

} // namespace candy
