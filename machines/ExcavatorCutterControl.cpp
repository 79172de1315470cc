/*
 * On each physics step three axes are read and each drives one joint through the same limited
 * step. The joints share no movement: when the boom is at its limit, the arm waits for its own
 * axis. The swing uses its own increment, and boom and arm share the other.
 */
#include "machines/ExcavatorCutterControl.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

void ExcavatorCutterControl::bind(ClassBuilder<ExcavatorCutterControl>& c) {
    c.field("body", &ExcavatorCutterControl::body);
    c.field("lBow", &ExcavatorCutterControl::lBow);
    c.field("arm", &ExcavatorCutterControl::arm);
    c.field("minBody", &ExcavatorCutterControl::minBody);
    c.field("maxBody", &ExcavatorCutterControl::maxBody);
    c.field("minLBow", &ExcavatorCutterControl::minLBow);
    c.field("maxLBow", &ExcavatorCutterControl::maxLBow);
    c.field("minArm", &ExcavatorCutterControl::minArm);
    c.field("maxArm", &ExcavatorCutterControl::maxArm);
    c.field("StateBody", &ExcavatorCutterControl::StateBody);
    c.field("StateLBow", &ExcavatorCutterControl::StateLBow);
    c.field("StateArm", &ExcavatorCutterControl::StateArm);
    c.field("angle", &ExcavatorCutterControl::angle);
    c.field("value", &ExcavatorCutterControl::value);
    c.field("bodyvalue", &ExcavatorCutterControl::bodyvalue);
    c.check([](const ExcavatorCutterControl& e) {
        return missingJoints({{"body", bool(e.body)}, {"lBow", bool(e.lBow)}, {"arm", bool(e.arm)}});
    });
}

void ExcavatorCutterControl::onFixedUpdate() {
    // A single lost joint leaves the whole machine still, with the State fields at their last
    // values.
    if (!body || !lBow || !arm) return;
    World& w = world();
    // The axis names are constants of the class and are not registered in bind, so unlike the
    // driller's they cannot be set as fields there.
    StateBody = axisCommand(w, bodyRot);
    StateLBow = axisCommand(w, arm1);
    StateArm = axisCommand(w, arm2);
    limitedJointStep(*body, JointAxis::Y, minBody, maxBody, bodyvalue, StateBody, angle);
    // Only the boom's own limits are passed, which is why this step cannot move the arm.
    limitedJointStep(*lBow, JointAxis::Z, minLBow, maxLBow, value, StateLBow, angle);
    limitedJointStep(*arm, JointAxis::Z, minArm, maxArm, value, StateArm, angle);
}

} // namespace candy
