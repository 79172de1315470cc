#pragma once
// An on-screen self-centring slider for one named axis: while pressed, the pointer's offset from
// the centre of the node's rect along its direction, over half the rect's length, feeds the axis
// in -1..1 (right or up positive). Releasing, hiding or disabling it returns the axis to 0.

#include "engine/input/OnScreenControl.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
class RectLayout;

enum class SliderDirection { Horizontal, Vertical };

class AxisSlider : public OnScreenControl {
  public:
    std::string axis;
    SliderDirection direction = SliderDirection::Horizontal;
    Ref<RectLayout> handle; // the knob, a child centred on the slider; follows the finger

    static void bind(ClassBuilder<AxisSlider>& c);

    float value() const { return value_; }
    void track(Vector2 screen) override;

  protected:
    void pressed(Vector2 screen) override;
    void released() override;

  private:
    Input::AxisId axisId_ = 0;
    float value_ = 0;
};

} // namespace candy
