// Wheeled vehicles on Bullet's raycast vehicle: set up once the chassis body is simulated,
// fed with the controls before each step, wheel nodes placed after it.

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsImpl.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

namespace {

// Wheel rays see solid volumes only, and never the chassis itself.
struct ChassisRaycaster : btVehicleRaycaster {
    ChassisRaycaster(btDynamicsWorld& w, const btCollisionObject& c) : world(w), chassis(c) {}

    // Returns the body that was hit as an opaque pointer; null tells Bullet's vehicle that the
    // wheel has no ground under it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            Closest(const btVector3& f, const btVector3& t, const btCollisionObject& c)
                : ClosestRayResultCallback(f, t), self(c) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // Objects without contact response, such as triggers, would otherwise hold the
                // wheels up. The chassis is left out because the rays start at or within it.
                if (o == &self || !o->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& self;
        } cb(from, to, chassis);
        world.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        // Only the closest hit is looked at, so an object that is not a rigid body means no
        // ground, even with a body behind it.
        if (!body) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

    btDynamicsWorld& world;
    const btCollisionObject& chassis;
};

// The vehicle of a sleeping chassis stands as it stood: its wheels neither cast nor push.
struct SleepingVehicle : btRaycastVehicle {
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        if (PhysicsImpl::asleep(*getRigidBody())) return;
        btRaycastVehicle::updateAction(world, dt);
    }
};

// Runs at setup and again before each step, so changes to these fields take effect while driving.
void applyTuning(btWheelInfo& w, const WheeledVehicle& v) {
    w.m_suspensionStiffness = v.suspensionStiffness;
    w.m_wheelsDampingCompression = v.suspensionDamping;
    w.m_wheelsDampingRelaxation = v.suspensionDamping;
    w.m_frictionSlip = v.friction;
    w.m_rollInfluence = v.rollInfluence;
}

// Sets up the simulated vehicle once its chassis body is in the simulation.
bool ensureSim(PhysicsImpl& s, VehicleProxy& vp) {
    if (vp.sim) return true;
    WheeledVehicle& v = *vp.vehicle;
    auto it = s.bodyByNode.find(&v.node());
    if (it == s.bodyByNode.end() || !it->second->inWorld || it->second->kinematic) return false;
    BodyProxy& chassis = *it->second;
    btRigidBody& body = *chassis.body;

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = v.suspensionStiffness;
    tuning.m_suspensionCompression = v.suspensionDamping;
    tuning.m_suspensionDamping = v.suspensionDamping;
    tuning.m_frictionSlip = v.friction;
    // Generous, so that heavy machines stand on their springs.
    tuning.m_maxSuspensionForce =
        std::max(6000.0f, 10.0f * 9.81f * std::max(v.getComponent<Rigidbody>()->mass, 1.0f));

    vp.chassis = &chassis;
    vp.raycaster = std::make_unique<ChassisRaycaster>(s.dynamics, body);
    vp.sim = std::make_unique<SleepingVehicle>(tuning, &body, vp.raycaster.get());
    vp.posed = false;
    vp.stillSeconds = 0;
    vp.sim->setCoordinateSystem(0, 1, 2); // x right, y up, z forward
    vp.wheelBase.clear();

    const Vector3 p = v.node().position();
    const Quaternion inv = v.node().rotation().inverse();
    for (const VehicleWheel& w : v.wheels) {
        Node* wn = w.node.get();
        // A wheel without a node still carries the chassis; it just shows nowhere.
        Vector3 rest = wn ? inv * (wn->position() - p) : Vector3();
        tuning.m_maxSuspensionTravelCm = std::max(w.suspension, 0.01f) * 100.0f;
        btWheelInfo& info =
            vp.sim->addWheel(toBt(rest + Vector3::up() * w.suspension), {0, -1, 0}, {-1, 0, 0},
                             std::max(w.suspension, 0.0f), std::max(w.radius, 0.01f), tuning, w.steers);
        applyTuning(info, v);
        vp.wheelBase.push_back(wn ? inv * wn->rotation() : Quaternion());
    }
    s.dynamics.addAction(vp.sim.get());
    return true;
}

// Holds the chassis to the vehicle's speed cap; returns the throttle that is left to it.
float capSpeed(const WheeledVehicle& v, btRigidBody& body, float throttle) {
    if (v.maxSpeed <= 0) return throttle;
    // From km/h to metres per second: 36 becomes 10.
    const float cap = v.maxSpeed / 3.6f;
    const btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
    const btVector3 velocity = body.getLinearVelocity();
    const float along = velocity.dot(forward);
    if (std::abs(along) > cap) {
        // Takes away only the excess along the forward axis; sideways and vertical motion stay.
        // With cap 10 and along -12, the excess is -2 and the chassis is left reversing at 10.
        body.setLinearVelocity(velocity - forward * (along - std::copysign(cap, along)));
        body.activate();
    }
    // Driving on in the direction of travel fades out over the last tenth below the cap.
    if (throttle * along > 0) throttle *= std::clamp((cap - std::abs(along)) / (0.1f * cap), 0.0f, 1.0f);
    // With cap 10 and speed 9.5, half of the throttle is left. Throttle against the direction of
    // travel is not reduced.
    return throttle;
}

// A turn button alone drives forward slowly, and letting go of every button stops the vehicle.
void applyOneFingerHelp(const WheeledVehicle& v, float& throttle, float& brake, float steer) {
    constexpr float kIdle = 0.01f;
    if (std::abs(throttle) > kIdle) return;
    if (std::abs(steer) > kIdle)
        throttle = std::clamp(v.steerCreep, 0.0f, 1.0f) * std::min(std::abs(steer), 1.0f);
    else
        brake = std::max(brake, std::clamp(v.coastBrake, 0.0f, 1.0f));
}

// The angle between two turns, in radians; exact for the small ones (an arc cosine is not).
float turnBetween(const btQuaternion& a, const btQuaternion& b) {
    const btQuaternion d = a.inverse() * b;
    const float s = std::min(btVector3(d.x(), d.y(), d.z()).length(), 1.0f);
    return 2.0f * std::asin(s);
}

// The order matters: the world holds a plain pointer to the vehicle, and the vehicle one to the
// raycaster, so each is released before what it points to. The proxy itself stays, and ensureSim
// can build the vehicle anew.
void dropSim(PhysicsImpl& s, VehicleProxy& vp) {
    if (vp.sim) s.dynamics.removeAction(vp.sim.get());
    vp.sim.reset();
    vp.raycaster.reset();
    vp.chassis = nullptr;
}

} // namespace

// Only registers the vehicle; the simulated part follows in updateVehicleControls. A second call
// for the same vehicle does nothing.
void PhysicsImpl::addVehicle(WheeledVehicle& v) {
    if (v.proxy_) return;
    auto vp = std::make_unique<VehicleProxy>();
    vp->vehicle = &v;
    v.proxy_ = vp.get();
    vehicles.push_back(std::move(vp));
}

void PhysicsImpl::removeVehicle(WheeledVehicle& v) {
    auto it = std::find_if(vehicles.begin(), vehicles.end(), [&](auto& vp) { return vp->vehicle == &v; });
    if (it == vehicles.end()) return;
    dropSim(*this, **it);
    v.proxy_ = nullptr;
    vehicles.erase(it);
}

// The simulated vehicle refers to the chassis body, so it has to go before that body does. The
// entry stays in the list and is set up again when its node has a simulated body.
void PhysicsImpl::dropVehiclesOf(BodyProxy& b) {
    for (auto& vp : vehicles)
        if (vp->chassis == &b) dropSim(*this, *vp);
}

void PhysicsImpl::updateVehicleControls() {
    Input& input = world.input();
    for (auto& vp : vehicles) {
        if (!ensureSim(*this, *vp)) continue;
        WheeledVehicle& v = *vp->vehicle;
        float throttle = 0, brake = 1, steer = 0;
        if (v.canControl) {
            throttle = input.axis(v.throttleAxis);
            brake = std::max(0.0f, input.axis(v.brakeAxis));
            steer = input.axis(v.steerAxis);
            applyOneFingerHelp(v, throttle, brake, steer);
        }
        throttle = capSpeed(v, *vp->chassis->body, throttle);
        // Driven, steered or let off the brake: a sleeping chassis answers in this very step.
        vp->driven = throttle != 0 || steer != vp->lastSteer || brake != vp->lastBrake;
        if (vp->driven) wake(*vp->chassis);
        // Asleep and not driven: its wheels hold what they were given when it fell asleep.
        if (!vp->driven && asleep(*vp->chassis->body)) continue;
        vp->lastBrake = brake;
        vp->lastSteer = steer;
        btRaycastVehicle& sim = *vp->sim;
        for (int i = 0; i < sim.getNumWheels(); ++i) {
            const VehicleWheel* w =
                static_cast<size_t>(i) < v.wheels.size() ? &v.wheels[static_cast<size_t>(i)] : nullptr;
            applyTuning(sim.getWheelInfo(i), v);
            sim.applyEngineForce(w && w->motor ? throttle * v.motorForce : 0.0f, i);
            sim.setBrake(brake * v.brakeForce, i);
            sim.setSteeringValue(w && w->steers ? steer * v.maxSteerAngle * kDegToRad : 0.0f, i);
        }
    }
}

void PhysicsImpl::settleVehicles(float dt) {
    for (auto& vp : vehicles) {
        if (!vp->sim) continue;
        BodyProxy& chassis = *vp->chassis;
        btRigidBody& body = *chassis.body;
        if (asleep(body)) continue;
        const btTransform& pose = body.getWorldTransform();
        const bool still = vp->posed && !vp->driven &&
                           (pose.getOrigin() - vp->lastPose.getOrigin()).length() <= kSleepLinear * dt &&
                           turnBetween(vp->lastPose.getRotation(), pose.getRotation()) <= kSleepAngular * dt;
        vp->stillSeconds = still ? vp->stillSeconds + dt : 0;
        vp->lastPose = pose;
        vp->posed = true;
        if (vp->stillSeconds < kSleepSeconds || !bodiesSleep) continue;
        // Bullet lets the island sleep with it in the next step if everything else in it is
        // still too (and empties its velocities then); if not, it wakes with them untouched.
        chassis.restLinear = body.getLinearVelocity();
        chassis.restAngular = body.getAngularVelocity();
        body.setActivationState(ISLAND_SLEEPING);
        vp->stillSeconds = 0;
    }
}

void PhysicsImpl::updateWheelNodes() {
    for (auto& vp : vehicles) {
        if (!vp->sim || asleep(*vp->chassis->body)) continue;
        WheeledVehicle& v = *vp->vehicle;
        btRaycastVehicle& sim = *vp->sim;
        const Quaternion chassis = fromBt(vp->chassis->body->getWorldTransform().getRotation());
        for (int i = 0; i < sim.getNumWheels(); ++i) {
            const size_t k = static_cast<size_t>(i);
            Node* wn = k < v.wheels.size() ? v.wheels[k].node.get() : nullptr;
            if (!wn) continue;
            sim.updateWheelTransform(i, false);
            const btWheelInfo& info = sim.getWheelInfo(i);
            wn->setPosition(fromBt(sim.getWheelTransformWS(i).getOrigin()));
            // Steering about the chassis' up axis, then rolling about the axle (forward rolls
            // the top of the wheel forward).
            Quaternion steerQ = Quaternion::angleAxis(info.m_steering * kRadToDeg, Vector3::up());
            Quaternion rollQ = Quaternion::angleAxis(info.m_rotation * kRadToDeg, Vector3::right());
            wn->setRotation(chassis * steerQ * rollQ * vp->wheelBase[k]);
        }
    }
}

} // namespace candy
