/*
 * Tips a body in fixed steps and makes a door and a sand emitter follow it. Each physics step
 * turns StateBody into a joint command, and only a step in which the body really moved goes on to
 * the door and to PercentageParticle. The door and the sand therefore stop as soon as the body
 * reaches a limit.
 */
#include "machines/Loader.hpp"

#include "engine/core/Node.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

void Loader::bind(ClassBuilder<Loader>& c) {
    c.field("sandParticles", &Loader::sandParticles);
    c.field("maxparticles", &Loader::maxparticles);
    c.field("minBody", &Loader::minBody);
    c.field("maxBody", &Loader::maxBody);
    c.field("angle", &Loader::angle);
    c.field("StateBody", &Loader::StateBody);
    c.field("body", &Loader::body);
    c.field("door", &Loader::door);
    c.op("UnloadLoader", &Loader::UnloadLoader);
    c.op("PercentageParticle", &Loader::PercentageParticle, {"angle"});
    c.check([](const Loader& l) {
        std::string missing = missingJoints({{"body", bool(l.body)}, {"door", bool(l.door)}});
        if (missing.empty() && !l.sandParticles) missing = "sandParticles is required";
        if (missing.empty() && !(l.minBody < 0)) missing = "minBody must be negative (degrees tipped)";
        return missing;
    });
}

// Overwrites a StateBody set in the scene data, so play begins with the body returning or at rest.
void Loader::onStart() {
    vec = Vector3(0, 0, 0.4f);
    StateBody = 0;
}

void Loader::onFixedUpdate() {
    Node* b = body.get();
    Node* d = door.get();
    if (!b || !d) return;
    // 1 becomes -1, toward minBody; 0 becomes +1, toward maxBody; other values become 0, which
    // limitedJointStep refuses.
    int k = StateBody == 1 ? -1 : StateBody == 0 ? 1 : 0;
    if (!limitedJointStep(*b, JointAxis::Z, minBody, maxBody, vec, k, angle)) return;
    Vector3 e = d->localEulerAngles();
    // The door turns 0.8 degrees for each 0.4 of the body. It has no limit test of its own and
    // relies on the early return above to stay within its swing.
    d->setLocalEulerAngles(k == -1 ? e - vec * 2.0f : e + vec * 2.0f);
    PercentageParticle(angle);
}

void Loader::PercentageParticle(float a) {
    // A loader set up with a non-negative minBody has no tipped share to speak of.
    if (!(a < 0) || !(minBody < 0)) return;
    ParticleSystem* sand = sandParticles.get();
    if (!sand) return;
    // Both values are negative, so the share is positive: -20 / -40 gives 0.5, and with
    // maxparticles 1000 the limit becomes 500. At -2 it is 50, which still hides the sand.
    percentage = a / minBody;
    sand->maxParticles = static_cast<int>(percentage * static_cast<float>(maxparticles));
    sand->node().setActive(sand->maxParticles > 50);
}

} // namespace candy
