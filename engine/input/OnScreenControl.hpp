#pragma once
// What the on-screen controls (AxisButton, Joystick, AxisSlider) share: a press held until the
// pointer lets go, the control is hidden or disabled, or a full-screen ad takes the pointer.
//
// A press is taken at the start of the frame, before the physics steps (OnScreenControls), so a
// machine's fixed updates read it in the frame it began; the user interface's own pointer-down
// event that follows in the same frame finds the control already held. While held, a control
// follows the pointer once a frame at the same moment.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Input.hpp"

namespace candy {

class OnScreenControl : public Behaviour {
  public:
    bool isHeld() const { return held_; }

    // Presses the control at a screen point (if its canvas groups let it be pressed), held by
    // the pointer or by another finger (its id in Input::fingers()).
    static constexpr std::int64_t kPointer = -1;
    void pressAt(Vector2 screen, std::int64_t finger = kPointer);
    // Follows the held pointer or finger.
    virtual void track(Vector2) {}
    void release();

    void onEnable() override; // makes sure the world takes presses before its physics steps
    void onPointerDown(PointerEvent& e) override { pressAt(e.position); }
    void onPointerUp(PointerEvent&) override { release(); }
    void onDisable() override { release(); }
    void onDestroy() override { release(); }

  protected:
    // Each control feeds its axes under its own object id.
    Input::Source source() const { return id(); }
    virtual void pressed(Vector2 screen) = 0;
    virtual void released() {}

  private:
    bool held_ = false;
};

} // namespace candy
