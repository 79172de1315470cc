#pragma once
// The concrete mixer: the drum spins while the mixer is on; the body tips while `StateBody` is 1
// and returns while it is 0, in the limited joint step with a fixed increment, and the pour
// builds up one particle per step while the body tips (to 101) and dies down while it returns.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Button;
class ParticleSystem;

class Mixture : public Behaviour {
  public:
    float speed = 10; // drum spin, degrees per second
    Ref<Node> body;
    Ref<Node> body2; // the drum
    Ref<Button> onbtn;
    Ref<Button> offbtn;
    Ref<Button> unloadbtn;
    Ref<ParticleSystem> particle;
    float minBody = -40;
    float maxBody = 0;
    bool on = false;
    int StateBody = 0; // 1 tip, 0 return, anything else hold

    static void bind(ClassBuilder<Mixture>& c);
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;

    void On();
    void off();
    void Unload();

    float lastAngle() const { return angle; }

  private:
    float angle = 0;
    Vector3 vec{0, 0, 0.4f};
};

} // namespace candy
