/*
 * Works a crane with a swinging body and a scaled rod from two named axes. Each physics step reads
 * both commands, places the rope, swings the body and then resizes the rod. StateBody and
 * StateLBow are overwritten from the axes each time, so values set elsewhere do not last.
 */
#include "machines/MobileCran.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

void MobileCran::bind(ClassBuilder<MobileCran>& c) {
    c.field("body", &MobileCran::body);
    c.field("minBody", &MobileCran::minBody);
    c.field("maxBody", &MobileCran::maxBody);
    c.field("StateBody", &MobileCran::StateBody);
    c.field("StateLBow", &MobileCran::StateLBow);
    c.field("cranRod", &MobileCran::cranRod);
    c.field("rope", &MobileCran::rope);
    c.field("maxrod", &MobileCran::maxrod);
    c.field("minrod", &MobileCran::minrod);
    c.field("currentsize", &MobileCran::currentsize);
    c.field("position", &MobileCran::position);
    c.field("angle", &MobileCran::angle);
    c.field("bodycontroll", &MobileCran::bodycontroll);
    c.field("RopeTrollycontroll", &MobileCran::RopeTrollycontroll);
    c.check([](const MobileCran& m) {
        return missingJoints({{"body", bool(m.body)}, {"cranRod", bool(m.cranRod)}});
    });
}

void MobileCran::onFixedUpdate() {
    if (!body || !cranRod) return;
    World& w = world();
    StateBody = axisCommand(w, bodycontroll);
    StateLBow = axisCommand(w, RopeTrollycontroll);
    // Done before the swing and the rod change, so the rope takes the hanging point as it stood at
    // the start of this step.
    if (Node* r = rope.get())
        if (Node* p = position.get()) r->setPosition(p->position());
    // +1 turns toward minBody, -1 toward maxBody.
    limitedJointStep(*body, JointAxis::Y, minBody, maxBody, kSwing, -StateBody, angle);
    // Read once before either change, so currentsize shows the size that was tested, not the one
    // that results.
    currentsize = cranRod->localScale().y;
    // With minrod at 1, a scale of 1.02 still shrinks to 0.98, and the next -1 is refused. The
    // limit can thus be passed by up to one kRod.
    if (StateLBow == -1 && currentsize > minrod) cranRod->setLocalScale(cranRod->localScale() - kRod);
    if (StateLBow == 1 && currentsize < maxrod) cranRod->setLocalScale(cranRod->localScale() + kRod);
}

} // namespace candy
