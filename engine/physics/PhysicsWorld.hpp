#pragma once
// The physics simulation of a world (on Bullet, which stays inside engine/physics/*.cpp).
//
// Each physics step (World's fixed step, 0.02 s; none while timeScale is 0):
//   1. volumes and bodies follow the scene: static volumes and kinematic bodies take their
//      nodes' poses, a dynamic body whose node was moved by code is teleported there, and
//      volumes that changed size, owner or shape are rebuilt;
//   2. gathered forces and impulses are applied, wheeled vehicles read their controls;
//   3. the simulation advances one step;
//   4. dynamic bodies write their poses back to their nodes, wheel nodes follow their wheels;
//   5. events go out, ordered by the volumes' physicsOrder(): trigger exits, then trigger
//      enters and stays (once per step while overlapping), then collision enters. A pair of
//      volumes reports only if at least one of them belongs to a rigid body (a kinematic one
//      counts), and never when both belong to the same body.
//
// Events reach the active, enabled behaviours on the node of each volume, and on the node
// of its rigid body where that differs.
//
// A volume that stops taking part (its collider disabled or destroyed, or its node hidden or
// destroyed) while it touches trigger volumes makes those triggers' side hear onTriggerExit
// at once, with the leaving volume as `other` (still valid during the call). The leaving
// volume's own side hears nothing more; if it comes back still overlapping, the next step
// reports an enter again. Volumes that go with a scene being unloaded leave silently.

#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"

#include <cstdint>
#include <memory>

namespace candy {

class Collider;
class Rigidbody;
class WheeledVehicle;
struct PhysicsImpl;

class PhysicsWorld : public WorldService {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vector3 gravity() const;
    void setGravity(Vector3 g);

    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics::kInfinity,
                 TriggerHits triggers = TriggerHits::Include, HitFilter filter = nullptr);
    // Brings volumes and bodies up to date with their nodes now. Queries do this by
    // themselves once per frame; call it after moving volumes to query them in the same frame.
    void syncTransforms();

    // Volumes, bodies and vehicles taking part (for tests and diagnostics).
    size_t colliderCount() const;
    size_t bodyCount() const;
    // A step before which nothing moved or changed, with only static volumes, triggers,
    // sleeping bodies (and vehicles) and kinematic bodies that sleep or touch nothing solid,
    // changes nothing: it is skipped (only the
    // broadphase's own bookkeeping runs) and its events come from the contacts of the step
    // before, which are the same. Off, every step runs in full (tests compare the two).
    void setSkipStillSteps(bool skip);
    std::uint64_t skippedSteps() const;
    // Bodies at rest sleep (Rigidbody::isSleeping). Off, every body stays awake for good (tests
    // compare the two); it applies to bodies as they join the simulation.
    void setBodiesSleep(bool sleep);

    // --- Used by the components ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void addVehicle(WheeledVehicle& v);
    void removeVehicle(WheeledVehicle& v);

    void beginFrame() override;
    void fixedStep(float dt) override;
    void sceneUnloading() override;

    PhysicsImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<PhysicsImpl> impl_;
};

} // namespace candy
