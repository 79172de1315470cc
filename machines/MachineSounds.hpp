#pragma once
// A machine's sounds: its engine hums while it is on screen, and its joints whirr while they
// move, the whirr rising as a joint starts and dying away as it stops; the hum climbs with it.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Sound;

class MachineSounds : public Behaviour {
  public:
    std::vector<Ref<Node>> joints; // the parts whose turning whirrs
    Ref<Sound> hum;                // looping: sounds/engine_hum.wav
    Ref<Sound> whirr;              // looping: sounds/joint_whirr.wav
    float rise = 5;                // how fast the whirr follows the joints (per second)

    static void bind(ClassBuilder<MachineSounds>& c);
    void onEnable() override;
    void onUpdate() override;
    float level() const { return level_; }

  private:
    std::vector<Vector3> last_;
    float level_ = 0;
};

} // namespace candy
