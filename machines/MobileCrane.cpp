/*
 * Works a crane's swing, boom and telescope from three named axes, once per physics step. The
 * swing and the boom go through limitedJointStep, while the telescope has its own position tests
 * and moves at most one section per step. The commands are read afresh each time and overwrite the
 * State fields.
 */
#include "machines/MobileCrane.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

void MobileCrane::bind(ClassBuilder<MobileCrane>& c) {
    c.field("body", &MobileCrane::body);
    c.field("lBow", &MobileCrane::lBow);
    c.field("arm2", &MobileCrane::arm2);
    c.field("arm3", &MobileCrane::arm3);
    c.field("minBody", &MobileCrane::minBody);
    c.field("maxBody", &MobileCrane::maxBody);
    c.field("minLBow", &MobileCrane::minLBow);
    c.field("maxLBow", &MobileCrane::maxLBow);
    c.field("maxArmEx", &MobileCrane::maxArmEx);
    c.field("minArmEx", &MobileCrane::minArmEx);
    c.field("StateBody", &MobileCrane::StateBody);
    c.field("StateLBow", &MobileCrane::StateLBow);
    c.field("StateArm", &MobileCrane::StateArm);
    c.field("angle", &MobileCrane::angle);
    c.field("bodycontroll", &MobileCrane::bodycontroll);
    c.field("LBowRotation", &MobileCrane::LBowRotation);
    c.field("ArmEx", &MobileCrane::ArmEx);
    c.field("speedY", &MobileCrane::speedY);
    c.field("speedX", &MobileCrane::speedX);
    c.field("armspeed", &MobileCrane::armspeed);
    c.check([](const MobileCrane& m) {
        return missingJoints(
            {{"body", bool(m.body)}, {"lBow", bool(m.lBow)}, {"arm2", bool(m.arm2)}, {"arm3", bool(m.arm3)}});
    });
}

void MobileCrane::onFixedUpdate() {
    // All four nodes are needed, so a crane with one of them unset does not move at all.
    if (!body || !lBow || !arm2 || !arm3) return;
    World& w = world();
    StateBody = axisCommand(w, bodycontroll);
    StateLBow = axisCommand(w, LBowRotation);
    StateArm = axisCommand(w, ArmEx);
    limitedJointStep(*body, JointAxis::Y, minBody, maxBody, speedY, StateBody, angle);
    // Shares angle with the swing above: when the boom has a command, its reading replaces the
    // body's; when it has none, the body's stays.
    limitedJointStep(*lBow, JointAxis::X, minLBow, maxLBow, speedX, StateLBow, angle);
    // Telescope: on -1 the second section slides out first, on +1 the first slides in first.
    auto slide = [this](Node& section, bool out) {
        // The whole armspeed vector is applied, though only local Z is tested, so an X or Y part
        // in it would go unlimited.
        section.setLocalPosition(out ? section.localPosition() + armspeed
                                     : section.localPosition() - armspeed);
    };
    if (StateArm == -1) {
        // With minArmEx at 1 and armspeed 0.01, a section at 0.995 slides on to 1.005; from the
        // next step the other section takes over.
        if (arm3->localPosition().z < minArmEx)
            slide(*arm3, true);
        else if (arm2->localPosition().z < minArmEx)
            slide(*arm2, true);
    } else if (StateArm == 1) {
        // Retracting compares with maxArmEx from above, so for the telescope to have any travel
        // maxArmEx must lie below minArmEx.
        if (arm2->localPosition().z > maxArmEx)
            slide(*arm2, false);
        else if (arm3->localPosition().z > maxArmEx)
            slide(*arm3, false);
    }
}

} // namespace candy
