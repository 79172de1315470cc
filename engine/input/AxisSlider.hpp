#pragma once
// An on-screen self-centring slider for one named axis: while pressed, the pointer's offset from
// the centre of the node's rect along its direction, over half the rect's length, feeds the axis
// in -1..1 (right or up positive). Releasing, hiding or disabling it returns the axis to 0.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
class RectLayout;

enum class SliderDirection { Horizontal, Vertical };

class AxisSlider : public Behaviour {
  public:
    std::string axis;
    SliderDirection direction = SliderDirection::Horizontal;
    Ref<RectLayout> handle; // the knob, a child centred on the slider; follows the finger

    static void bind(ClassBuilder<AxisSlider>& c);

    float value() const { return value_; }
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
    float value_ = 0;
};

} // namespace candy
