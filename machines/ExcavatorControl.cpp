/*
 * On each physics step the marker is moved to its point, the four axes are read, and the joints
 * are stepped from the swing outwards to the bucket. The swing has its own increment, while boom,
 * arm and bucket share another. The boom's step is also given the arm and its limits, so that it
 * can pass movement on to the arm before the arm's own command is applied.
 */
#include "machines/ExcavatorControl.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

void ExcavatorControl::bind(ClassBuilder<ExcavatorControl>& c) {
    c.field("body", &ExcavatorControl::body);
    c.field("lBow", &ExcavatorControl::lBow);
    c.field("arm", &ExcavatorControl::arm);
    c.field("hand", &ExcavatorControl::hand);
    c.field("minBody", &ExcavatorControl::minBody);
    c.field("maxBody", &ExcavatorControl::maxBody);
    c.field("minLBow", &ExcavatorControl::minLBow);
    c.field("maxLBow", &ExcavatorControl::maxLBow);
    c.field("minArm", &ExcavatorControl::minArm);
    c.field("maxArm", &ExcavatorControl::maxArm);
    c.field("minHand", &ExcavatorControl::minHand);
    c.field("maxHand", &ExcavatorControl::maxHand);
    c.field("StateBody", &ExcavatorControl::StateBody);
    c.field("StateLBow", &ExcavatorControl::StateLBow);
    c.field("StateArm", &ExcavatorControl::StateArm);
    c.field("StateHand", &ExcavatorControl::StateHand);
    c.field("angle", &ExcavatorControl::angle);
    c.field("projector", &ExcavatorControl::projector);
    c.field("pos", &ExcavatorControl::pos);
    c.field("value", &ExcavatorControl::value);
    c.field("bodyvalue", &ExcavatorControl::bodyvalue);
    // Each joint goes in with its field name, so a new joint needs an entry here as well as in the
    // guard of the physics step.
    c.check([](const ExcavatorControl& e) {
        return missingJoints(
            {{"body", bool(e.body)}, {"lBow", bool(e.lBow)}, {"arm", bool(e.arm)}, {"hand", bool(e.hand)}});
    });
}

void ExcavatorControl::onFixedUpdate() {
    // This stands before the joint test so that the marker goes on following when a joint is gone.
    // It also runs before the turns below, so a point carried by the machine is read as it was
    // before this step.
    if (Node* marker = projector.get())
        if (Node* point = pos.get()) marker->setPosition(point->position());
    // Joints destroyed during play leave the machine still.
    if (!body || !lBow || !arm || !hand) return;
    World& w = world();
    StateBody = axisCommand(w, "ExcvatorBody");
    StateLBow = axisCommand(w, "ExcvatorArm");
    StateArm = axisCommand(w, "ExcvatorForeArm");
    StateHand = axisCommand(w, "ExcvatorHand");
    limitedJointStep(*body, JointAxis::Y, minBody, maxBody, bodyvalue, StateBody, angle);
    // Both pairs of limits are needed here, the boom's own and those of the arm that may move in
    // its place.
    boomStepWithFallOver(*lBow, *arm, JointAxis::Z, minLBow, maxLBow, minArm, maxArm, value, StateLBow,
                         angle);
    limitedJointStep(*arm, JointAxis::Z, minArm, maxArm, value, StateArm, angle);
    // The bucket gets a doubled copy of the increment; the field itself stays as it was for the
    // next step.
    limitedJointStep(*hand, JointAxis::Z, minHand, maxHand, value * 2.0f, StateHand, angle);
}

} // namespace candy
