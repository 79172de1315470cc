// Sleeping bodies: a dynamic body that has stayed still for a while (and everything touching
// it) is left out of the step until something wakes it. Bullet wakes a sleeping body that an
// awake body or a moving kinematic body touches; everything else that can move a body wakes it
// here: code moving its node, forces, impulses and velocities, its settings, a vehicle's
// controls, and solid static volumes that appear, move or go away where bodies lie.

#include "engine/physics/PhysicsImpl.hpp"

namespace candy {

namespace {

struct WakeBodies : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o && o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject() &&
            o->getActivationState() == ISLAND_SLEEPING)
            o->activate();
        return true;
    }
};

} // namespace

void PhysicsImpl::settleSleep(btRigidBody& body) {
    // Bullet's own time threshold is one for all worlds; this game has one simulation.
    gDeactivationTime = kSleepSeconds;
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.forceActivationState(bodiesSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body.setDeactivationTime(0);
}

bool PhysicsImpl::asleep(const btCollisionObject& o) {
    return o.getActivationState() == ISLAND_SLEEPING;
}

void PhysicsImpl::wake(BodyProxy& b) {
    if (!b.inWorld) return;
    btRigidBody& body = *b.body;
    const bool wasAsleep = asleep(body);
    body.activate(true);
    if (wasAsleep && !b.kinematic) {
        body.setLinearVelocity(b.restLinear);
        body.setAngularVelocity(b.restAngular);
    }
}

void PhysicsImpl::wakeAround(const btVector3& min, const btVector3& max) {
    WakeBodies wakeBodies;
    broadphase.aabbTest(min, max, wakeBodies);
}

void PhysicsImpl::wakeAround(const btCollisionObject& o) {
    if (const btBroadphaseProxy* h = o.getBroadphaseHandle()) wakeAround(h->m_aabbMin, h->m_aabbMax);
}

void PhysicsImpl::wakeAll() {
    for (auto& b : bodies)
        wake(*b);
}

} // namespace candy
