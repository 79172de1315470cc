/*
 * Steers the arm and the drill head from two named axes, adding a fixed number of degrees to
 * angles kept in the component. The angles are copied from the joints at the start, changed in the
 * physics step and then written to the nodes whole. A rotation given to a joint from elsewhere is
 * therefore overwritten at that joint's next move.
 */
#include "machines/Driller.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

void Driller::bind(ClassBuilder<Driller>& c) {
    c.field("arm", &Driller::arm);
    c.field("drill", &Driller::drill);
    c.field("arm_min_limit", &Driller::arm_min_limit);
    c.field("arm_max_limit", &Driller::arm_max_limit);
    c.field("drill_min_limit", &Driller::drill_min_limit);
    c.field("drill_max_limit", &Driller::drill_max_limit);
    c.field("movement_speed", &Driller::movement_speed);
    c.field("drill_hor", &Driller::drill_hor);
    c.field("arm_ver", &Driller::arm_ver);
    c.field("drill_input_hor", &Driller::drill_input_hor);
    c.field("arm_input", &Driller::arm_input);
    c.field("canControll", &Driller::canControll);
    c.check([](const Driller& d) { return missingJoints({{"arm", bool(d.arm)}, {"drill", bool(d.drill)}}); });
}

void Driller::onStart() {
    if (arm) arm_rot = arm->localEulerAngles();
    if (drill) drill_rot = drill->localEulerAngles();
}

void Driller::onFixedUpdate() {
    // While control is off the input fields keep their last values, as the axes are not read.
    if (!canControll || !arm || !drill) return;
    World& w = world();
    arm_input = axisCommand(w, arm_ver);
    drill_input_hor = axisCommand(w, drill_hor);
    // The kept angles are raw sums; only the tests see them as signed angles. The arm's sign is
    // the other way round: +1 lowers it, and at its lower limit the drill head tilts down.
    int k = -arm_input;
    if (jointMayTurn(arm_rot.x, k, arm_min_limit, arm_max_limit, arm_angle)) {
        // The step is not scaled by time, so the physics rate sets the speed: at 2 degrees and 50
        // steps a second the arm turns 100 degrees a second. From 10, a command of +1 leads to 8.
        arm_rot.x += static_cast<float>(k) * movement_speed;
        arm->setLocalEulerAngles(arm_rot);
    } else if (jointMayTurn(drill_rot.x, k, drill_min_limit, drill_max_limit, drill_angle)) {
        drill_rot.x += static_cast<float>(k) * movement_speed;
        drill->setLocalEulerAngles(drill_rot);
    }
    // The turn is tested apart from the tilt, so both can happen in one step; they share
    // drill_rot, and this second write carries the new tilt along.
    if (jointMayTurn(drill_rot.y, drill_input_hor, drill_min_limit, drill_max_limit, drill_angle)) {
        drill_rot.y += static_cast<float>(drill_input_hor) * movement_speed;
        drill->setLocalEulerAngles(drill_rot);
    }
}

} // namespace candy
