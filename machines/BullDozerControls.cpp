/*
 * On each physics step the two axes are read into the State fields and passed to the limited joint
 * step, once for the arm and once for the blade. Both joints share one increment but have their
 * own limits.
 */
#include "machines/BullDozerControls.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

void BullDozerControls::bind(ClassBuilder<BullDozerControls>& c) {
    c.field("arm", &BullDozerControls::arm);
    c.field("hand", &BullDozerControls::hand);
    c.field("minArm", &BullDozerControls::minArm);
    c.field("maxArm", &BullDozerControls::maxArm);
    c.field("minHand", &BullDozerControls::minHand);
    c.field("maxHand", &BullDozerControls::maxHand);
    c.field("StateArm", &BullDozerControls::StateArm);
    c.field("StateHand", &BullDozerControls::StateHand);
    c.field("angle", &BullDozerControls::angle);
    c.field("value", &BullDozerControls::value);
    c.check([](const BullDozerControls& b) {
        return missingJoints({{"arm", bool(b.arm)}, {"hand", bool(b.hand)}});
    });
}

void BullDozerControls::onFixedUpdate() {
    // One lost joint stops both, and the State fields then keep their last values.
    if (!arm || !hand) return;
    World& w = world();
    StateArm = axisCommand(w, "BulldozerArm");
    StateHand = axisCommand(w, "BulldozerHand");
    // Only the argument is negated: +1 on the axis is stored as +1 in StateArm and passed on as
    // -1.
    limitedJointStep(*arm, JointAxis::X, minArm, maxArm, value, -StateArm, angle);
    limitedJointStep(*hand, JointAxis::X, minHand, maxHand, value, StateHand, angle);
}

} // namespace candy
