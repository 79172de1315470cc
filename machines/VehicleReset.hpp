#pragma once
// The reset button of a vehicle: `ResetVehicle` stands the vehicle back on its wheels where it
// is, facing the way it was heading, lifted a little and at rest, so it drops onto its wheels.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class VehicleReset : public Behaviour {
  public:
    Ref<Node> vehicle; // the chassis, with its rigid body
    float lift = 1;    // metres above where it lay

    static void bind(ClassBuilder<VehicleReset>& c);
    void ResetVehicle();
};

} // namespace candy
