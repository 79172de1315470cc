/*
 * Rights a vehicle on request: its rotation is replaced, then it is raised and its motion is
 * cleared.
 */
#include "machines/VehicleReset.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/FollowCamera.hpp"

namespace candy {

void VehicleReset::bind(ClassBuilder<VehicleReset>& c) {
    c.field("vehicle", &VehicleReset::vehicle);
    c.field("lift", &VehicleReset::lift);
    c.op("ResetVehicle", &VehicleReset::ResetVehicle);
}

void VehicleReset::ResetVehicle() {
    Node* n = vehicle.get();
    if (!n) return;
    // Read before the rotation is overwritten, since the heading comes from the node's present
    // pose.
    float yaw = FollowCamera::heading(*n);
    n->setRotation(Quaternion::euler({0, yaw, 0}));
    n->setPosition(n->position() + Vector3::up() * lift);
    if (auto* body = n->getComponent<Rigidbody>()) {
        // Without this, the old speed and spin could carry on after the move.
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    world().log().line("Vehicle reset: " + n->name());
}

} // namespace candy
