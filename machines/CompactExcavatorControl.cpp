/*
 * On each physics step the axes are read into the State fields first, and then boom, arm and
 * bucket are stepped in that order. The boom's step is also given the arm and its limits, because
 * it may pass its movement on to the arm. The arm can therefore be turned by two commands in the
 * same step.
 */
#include "machines/CompactExcavatorControl.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

void CompactExcavatorControl::bind(ClassBuilder<CompactExcavatorControl>& c) {
    c.field("lBow", &CompactExcavatorControl::lBow);
    c.field("arm", &CompactExcavatorControl::arm);
    c.field("hand", &CompactExcavatorControl::hand);
    c.field("minLBow", &CompactExcavatorControl::minLBow);
    c.field("maxLBow", &CompactExcavatorControl::maxLBow);
    c.field("minArm", &CompactExcavatorControl::minArm);
    c.field("maxArm", &CompactExcavatorControl::maxArm);
    c.field("minHand", &CompactExcavatorControl::minHand);
    c.field("maxHand", &CompactExcavatorControl::maxHand);
    c.field("StateBody", &CompactExcavatorControl::StateBody);
    c.field("StateLBow", &CompactExcavatorControl::StateLBow);
    c.field("StateArm", &CompactExcavatorControl::StateArm);
    c.field("StateHand", &CompactExcavatorControl::StateHand);
    c.field("angle", &CompactExcavatorControl::angle);
    c.field("value", &CompactExcavatorControl::value);
    c.check([](const CompactExcavatorControl& e) {
        return missingJoints({{"lBow", bool(e.lBow)}, {"arm", bool(e.arm)}, {"hand", bool(e.hand)}});
    });
}

void CompactExcavatorControl::onFixedUpdate() {
    // All three joints are needed even to move one, since the boom's step takes the arm by
    // reference.
    if (!lBow || !arm || !hand) return;
    World& w = world();
    // These axis names are shared with the other excavator classes, so a renamed axis has to be
    // changed in each of them.
    StateBody = axisCommand(w, "ExcvatorBody");
    StateLBow = axisCommand(w, "ExcvatorArm");
    StateArm = axisCommand(w, "ExcvatorForeArm");
    StateHand = axisCommand(w, "ExcvatorHand");
    boomStepWithFallOver(*lBow, *arm, JointAxis::X, minLBow, maxLBow, minArm, maxArm, value, StateLBow,
                         angle);
    limitedJointStep(*arm, JointAxis::X, minArm, maxArm, value, StateArm, angle);
    // Doubling applies to the whole vector: a value of (0.5, 0, 0.5) gives the bucket (1, 0, 1).
    limitedJointStep(*hand, JointAxis::Z, minHand, maxHand, value * 2.0f, StateHand, angle);
}

} // namespace candy
