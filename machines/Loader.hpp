#pragma once
// The loader: its body tips about local Z while `StateBody` is 1 and comes back while it is 0, in
// the limited joint step with a fixed increment; the tailgate swings twice as far with it, and
// the sand pouring out grows with the tipping angle.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class ParticleSystem;

class Loader : public Behaviour {
  public:
    Ref<ParticleSystem> sandParticles;
    int maxparticles = 1000;
    float minBody = -40; // fully tipped signed Z angle, negative
    float maxBody = 0;   // resting signed Z angle
    float angle = 0;     // the signed angle read by the last test
    int StateBody = 0;   // 1 tip, 0 return, anything else hold
    Ref<Node> body;
    Ref<Node> door;

    static void bind(ClassBuilder<Loader>& c);
    void onStart() override;
    void onFixedUpdate() override;

    // The sand follows the tip: its count limit is the tipped share of `maxparticles`, and it
    // shows only above 50 particles.
    void PercentageParticle(float angle);
    // The unload button's handler; the tip button sets StateBody instead.
    void UnloadLoader() {}

  private:
    Vector3 vec{0, 0, 0.4f};
    float percentage = 0;
};

} // namespace candy
