#pragma once
// A wheeled vehicle on the rigid body of its node (the chassis), on Bullet's raycast vehicle:
// each wheel is a suspension ray from its connection point with a spring, a damper and tyre
// friction. Throttle, brake and steering come from named input axes; wheel nodes follow the
// simulated wheels (suspension travel, steering and rolling).
//
// Wheel nodes are placed in the level where the wheels sit at rest (suspension fully out);
// they should not carry collision volumes of the chassis body. The wheel list is read when
// the vehicle joins the simulation.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
struct VehicleProxy;

struct VehicleWheel {
    Ref<Node> node;
    float radius = 0.4f;
    float suspension = 0.3f; // rest length of the suspension, above the wheel's rest position
    bool steers = false;     // a front wheel
    bool motor = true;       // driven by the throttle
    static void bind(ClassBuilder<VehicleWheel>& c);
};

class WheeledVehicle : public Behaviour {
  public:
    std::vector<VehicleWheel> wheels;
    std::string throttleAxis = "Vertical"; // +1 forward, -1 reverse
    std::string brakeAxis = "Jump";        // above 0 brakes
    std::string steerAxis = "Horizontal";  // +1 turns right
    float motorForce = 1500;               // newtons per driven wheel at full throttle
    float brakeForce = 60;                 // brake impulse per wheel and step at full brake
    float maxSteerAngle = 30;              // degrees
    float suspensionStiffness = 20;        // per unit of chassis mass
    float suspensionDamping = 2.3f;
    float friction = 10;        // tyre grip
    float rollInfluence = 0.1f; // 0 keeps the chassis from rolling in turns, 1 is physical
    bool canControl = true;     // off: input ignored, brakes on
    // Top speed along the chassis' forward axis in km/h, both ways; 0 leaves it uncapped. The
    // motor eases off as the cap nears, and a chassis that got faster (downhill, pushed) is held
    // back to it.
    float maxSpeed = 0;
    // One finger is enough: steering with no throttle also drives forward at this share of full
    // throttle (0: steering alone only turns the wheels).
    float steerCreep = 0;
    // Brake, as a share of full brake, while neither throttle nor steering is given, so the
    // vehicle stops where the finger lets go instead of rolling on (0: it coasts).
    float coastBrake = 0;

    ~WheeledVehicle() override;
    static void bind(ClassBuilder<WheeledVehicle>& c);

    // Forward speed in km/h, always positive (also when reversing).
    float currentSpeed() const;
    void setCanControl(bool on) { canControl = on; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsImpl;
    VehicleProxy* proxy_ = nullptr;
};

} // namespace candy
