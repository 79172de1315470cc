/*
 * Registers a vehicle with the physics world, exposes its settings by name and reports its speed.
 * Enabling only enters it in the list of vehicles; the controls update before a step builds the
 * simulated one, once the chassis body is there and not kinematic.
 */
#include "engine/physics/WheeledVehicle.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <cmath>

namespace candy {

// Radius, suspension and the node's place are copied when the simulated vehicle is built, whereas
// steers and motor are read again as controls are applied.
void VehicleWheel::bind(ClassBuilder<VehicleWheel>& c) {
    c.field("node", &VehicleWheel::node);
    c.field("radius", &VehicleWheel::radius);
    c.field("suspension", &VehicleWheel::suspension);
    c.field("steers", &VehicleWheel::steers);
    c.field("motor", &VehicleWheel::motor);
}

WheeledVehicle::~WheeledVehicle() {
    // The vehicle list keeps a plain pointer to this component, so it must leave before it goes.
    // After onDisable the proxy is already null and nothing is left to do.
    if (proxy_)
        if (auto* physics = world().findService<PhysicsWorld>()) physics->removeVehicle(*this);
}

void WheeledVehicle::bind(ClassBuilder<WheeledVehicle>& c) {
    c.field("wheels", &WheeledVehicle::wheels);
    c.field("throttleAxis", &WheeledVehicle::throttleAxis);
    c.field("brakeAxis", &WheeledVehicle::brakeAxis);
    c.field("steerAxis", &WheeledVehicle::steerAxis);
    c.field("motorForce", &WheeledVehicle::motorForce);
    c.field("brakeForce", &WheeledVehicle::brakeForce);
    c.field("maxSteerAngle", &WheeledVehicle::maxSteerAngle);
    c.field("suspensionStiffness", &WheeledVehicle::suspensionStiffness);
    c.field("suspensionDamping", &WheeledVehicle::suspensionDamping);
    c.field("friction", &WheeledVehicle::friction);
    c.field("rollInfluence", &WheeledVehicle::rollInfluence);
    c.field("canControl", &WheeledVehicle::canControl);
    c.field("maxSpeed", &WheeledVehicle::maxSpeed);
    c.field("steerCreep", &WheeledVehicle::steerCreep);
    c.field("coastBrake", &WheeledVehicle::coastBrake);
    c.op("setCanControl", &WheeledVehicle::setCanControl, {"on"});
}

float WheeledVehicle::currentSpeed() const {
    const Rigidbody* rb = getComponent<Rigidbody>();
    if (!rb) return 0;
    // Only the part along the forward axis counts, so sliding sideways reads 0; reversing at 10
    // m/s gives 36 km/h.
    return std::abs(dot(rb->velocity(), node().forward())) * 3.6f;
}

void WheeledVehicle::onEnable() {
    // Works in either order with the chassis' Rigidbody, since building is tried again at each
    // controls update.
    world().service<PhysicsWorld>().addVehicle(*this);
}

void WheeledVehicle::onDisable() {
    if (auto* physics = world().findService<PhysicsWorld>()) physics->removeVehicle(*this);
}

} // namespace candy
