#pragma once
// A little surprise for a tap, as level data: an animation state played (a cab door that opens
// and closes, lights that blink, a jar that wobbles), an animator trigger set (a customer who
// waves back on a reaction layer), and a sound (a horn's honk), any of them. The tap follows the
// rule of TapGesture, so a drag that starts on the thing plays nothing.

#include "engine/core/Behaviour.hpp"
#include "flow/TapGesture.hpp"

#include <cstdint>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
class Animator;

class TapSurprise : public Behaviour {
  public:
    Ref<Animator> animator; // none: the one on this node (needed with a state or a trigger)
    std::string state;      // played from its start on `layer`
    int layer = 0;
    std::string trigger;
    std::string clip; // under the assets folder: "sounds/honk.wav"
    float volume = 1;
    float delay = 0; // seconds from the tap to the sound (after a name said first)

    static void bind(ClassBuilder<TapSurprise>& c);
    // Plays the surprise, as a tap does.
    void Play();
    // Whether its sound is playing (only ever with sound on).
    bool playing() const;

    void onStart() override;
    void onMouseDown() override { gesture_.press(*this); }
    void onMouseDrag() override { gesture_.drag(*this); }
    void onMouseUp() override;

  private:
    void playSound();
    TapGesture gesture_;
    std::uint32_t voice_ = 0;
};

} // namespace candy
