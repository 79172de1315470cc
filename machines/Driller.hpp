#pragma once
// The driller: its arm swings about local X (+1 lowers it; at its limit the drill head tilts
// instead) and its drill head turns about local Y. The component keeps its own copy of both
// joints' angles, taken before its first frame, and writes them back after each move.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class Driller : public Behaviour {
  public:
    Ref<Node> arm;
    Ref<Node> drill;
    float arm_min_limit = 0, arm_max_limit = 0;
    float drill_min_limit = 0, drill_max_limit = 0; // for both the tilt (X) and the turn (Y)
    float movement_speed = 2;                       // degrees per physics step
    std::string drill_hor;
    std::string arm_ver;
    int drill_input_hor = 0, arm_input = 0;
    bool canControll = true;

    static void bind(ClassBuilder<Driller>& c);
    void onStart() override;
    void onFixedUpdate() override;

    Vector3 keptArm() const { return arm_rot; }
    Vector3 keptDrill() const { return drill_rot; }

  private:
    Vector3 arm_rot;
    Vector3 drill_rot;
    float arm_angle = 0, drill_angle = 0;
};

} // namespace candy
