#pragma once
// One stop of the candy bus, on its trigger volume. Whatever enters it starts the hand-over:
// the marker goes, the player's control of the bus goes off, the screen fades to the stop's
// hand-over scene for `duration` seconds and fades back; then the bus is back under control,
// the director counts the stop and the stop's node is destroyed, so a stop is served once.
// The whole hand-over takes `duration` + 4 seconds.
//
// The fades run on the fader, not here: destroying the stop mid-fade leaves the fade to run
// to its end, so the screen is never left covered. A stop entered again during its hand-over
// starts a second hand-over; the first to finish destroys the stop, which ends the other.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class WheeledVehicle;
class fadeOnCall;
class ld10;

class giveCandytoCustomers : public Behaviour {
  public:
    static constexpr float kFade = 2; // seconds in, and seconds out, of each fade

    Ref<WheeledVehicle> rc; // only its player-control switch is used
    Ref<fadeOnCall> fdr;
    Ref<Node> controllAbleBus; // hidden while the hand-over scene shows
    Ref<Node> level;           // this stop's hand-over scene, hidden until then
    int duration = 3;          // seconds the hand-over scene shows
    Ref<ld10> game;
    Ref<Node> marker;

    static void bind(ClassBuilder<giveCandytoCustomers>& c);
    void onTriggerEnter(Collider& other) override;
    Routine switchToAnim();

  private:
    void fade();
};

} // namespace candy
