/*
 * Enters the on-screen controls and the slider's direction enum in the class registry under string
 * names, which are written out separately and so do not follow a rename in C++.
 */
#include "engine/input/AxisButton.hpp"
#include "engine/input/AxisSlider.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerInputClasses() {
    auto& r = ClassRegistry::instance();
    r.addEnum<SliderDirection>("SliderDirection", {{"Horizontal", SliderDirection::Horizontal},
                                                   {"Vertical", SliderDirection::Vertical}});
    r.add<AxisButton>("AxisButton");
    r.add<AxisSlider>("AxisSlider");
    r.add<Joystick>("Joystick");
}

} // namespace candy
