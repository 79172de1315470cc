/*
 * Enters the physics enum, components and wheel record into the shared class registry under their
 * names.
 */
#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerPhysicsClasses() {
    auto& r = ClassRegistry::instance();
    r.addEnum<CapsuleDirection>(
        "CapsuleDirection",
        {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
    // The base comes ahead of the volumes whose bind() names it as their parent; a new kind of
    // volume belongs after it too.
    r.add<Collider>("Collider");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<Rigidbody>("Rigidbody");
    r.addRecord<VehicleWheel>("VehicleWheel");
    r.add<WheeledVehicle>("WheeledVehicle");
}

} // namespace candy
