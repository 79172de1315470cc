#pragma once
// A vehicle's fuel gauge and clock: the needle turns at a rate set by the vehicle's whole-number
// speed, and the clock on the screen counts one second every quarter of a second of play.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
class Rigidbody;
class Text;
class WheeledVehicle;

class Petrol : public Behaviour {
  public:
    Ref<Node> FuelNeedle;
    Ref<Text> time;
    Ref<Rigidbody> car;
    Ref<WheeledVehicle> vehicleLink;
    float decrement = 0; // the vehicle's speed, truncated to a whole number
    float factor = 0.1f;

    static void bind(ClassBuilder<Petrol>& c);
    void onStart() override;
    void onLateUpdate() override;

    // Advances the clock by one counted second, shows it, and comes again in 0.25 s.
    void TimeFormat();

    // The needle's rate in degrees per second (before `factor`) at `speed`: 16 for each whole unit.
    static float needleRate(float speed);
    // "HH:MM:SS" of `seconds`, the hours within a day.
    static std::string clockText(int seconds);
    int counted() const { return timer; }

  private:
    float FuelNeedleRotation = 0;
    Vector3 vec;
    int timer = 0;
};

} // namespace candy
