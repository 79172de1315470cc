/*
 * Spins a drum, tips a body and meters a particle stream. The spin runs per frame and depends on
 * the on flag, while tipping and pouring run per physics step and depend on StateBody alone. The
 * button handlers change these flags or swap which buttons are visible, and the updates pick up
 * the flags on their next run.
 */
#include "machines/Mixture.hpp"

#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "machines/JointStep.hpp"

namespace candy {

namespace {
void show(Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->node().setActive(on);
}
} // namespace

void Mixture::bind(ClassBuilder<Mixture>& c) {
    c.field("speed", &Mixture::speed);
    c.field("body", &Mixture::body);
    c.field("body2", &Mixture::body2);
    c.field("onbtn", &Mixture::onbtn);
    c.field("offbtn", &Mixture::offbtn);
    c.field("unloadbtn", &Mixture::unloadbtn);
    c.field("particle", &Mixture::particle);
    c.field("minBody", &Mixture::minBody);
    c.field("maxBody", &Mixture::maxBody);
    c.field("on", &Mixture::on);
    c.field("StateBody", &Mixture::StateBody);
    c.op("On", &Mixture::On);
    c.op("off", &Mixture::off);
    c.op("Unload", &Mixture::Unload);
    c.check([](const Mixture& m) {
        std::string missing = missingJoints({{"body", bool(m.body)}, {"body2", bool(m.body2)}});
        if (missing.empty() && !m.particle) missing = "particle is required";
        return missing;
    });
}

void Mixture::onStart() {
    vec = Vector3(0, 0, 0.4f);
    // The pour starts empty, whatever limit the particle system was given in the scene.
    if (ParticleSystem* p = particle.get()) p->maxParticles = 0;
}

void Mixture::onUpdate() {
    if (!on) return;
    // Scaled by frame time, so the drum turns at the same rate at any frame rate, unlike the fixed
    // tipping increment.
    if (Node* drum = body2.get()) drum->rotateLocal(Vector3(speed * world().clock().deltaTime, 0, 0));
}

void Mixture::onFixedUpdate() {
    Node* b = body.get();
    ParticleSystem* p = particle.get();
    // Without the particle system the body does not tip either.
    if (!b || !p) return;
    int k = StateBody == 1 ? -1 : StateBody == 0 ? 1 : 0;
    // A refused step returns here, so the particle count stands still while the body rests at a
    // limit.
    if (!limitedJointStep(*b, JointAxis::Z, minBody, maxBody, vec, k, angle)) return;
    // The test comes before the increment, so a count of 100 still rises to 101 and then stops; on
    // the way back, 1 falls to 0 and no lower.
    if (k == -1 && p->maxParticles <= 100) ++p->maxParticles;
    if (k == 1 && p->maxParticles >= 1) --p->maxParticles;
}

void Mixture::On() {
    show(offbtn, true);
    show(onbtn, false);
}

void Mixture::off() {
    // Stops the drum at once, while the body still travels back to rest, since onFixedUpdate does
    // not look at this flag.
    on = false;
    StateBody = 0;
    show(onbtn, true);
    show(offbtn, false);
    show(unloadbtn, false);
}

void Mixture::Unload() {
    // Toggles between tipping and returning; a hold value such as 2 goes to 0.
    StateBody = StateBody == 0 ? 1 : 0;
}

} // namespace candy
