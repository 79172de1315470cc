/*
 * Gives game code its handle on a simulated body, reached through a proxy. Forces and impulses
 * only add up in this component until a physics step takes them, while velocities go straight to
 * the Bullet body once it is simulated. Before that, the component's own fields hold them.
 * Enabling and disabling add the body to the physics world and take it out.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsImpl.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

namespace {
// Accepts null, for a body that has no proxy. Kinematic bodies fail the test too, so the velocity
// setters merely store a value for them and isSleeping() is false.
bool simulated(const BodyProxy* p) {
    return p && p->inWorld && !p->kinematic;
}
} // namespace

Rigidbody::~Rigidbody() {
    if (proxy_)
        if (auto* physics = world().findService<PhysicsWorld>()) physics->removeBody(*this);
}

void Rigidbody::bind(ClassBuilder<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass);
    c.field("drag", &Rigidbody::drag);
    c.field("angularDrag", &Rigidbody::angularDrag);
    c.field("useGravity", &Rigidbody::useGravity);
    c.field("isKinematic", &Rigidbody::isKinematic);
    c.field("freezeRotation", &Rigidbody::freezeRotation);
    // Bound through the setter, not as a plain field, so that a value written here also reaches a
    // body already in the simulation and wakes it.
    c.property<Vector3>(
        "velocity", [](const Rigidbody& r) { return r.velocity(); },
        [](Rigidbody& r, const Vector3& v) {
            r.setVelocity(v);
            return std::string();
        });
}

// Four modes fold into two sums by multiplying the mass in where it should not matter: with mass
// 4, an Acceleration of 3 adds a force of 12, which moves the body at 3 again. The mass used is
// the one at the time of the call.
void Rigidbody::addForce(Vector3 f, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        force_ += f;
        break;
    case ForceMode::Acceleration:
        force_ += f * mass;
        break;
    case ForceMode::Impulse:
        impulse_ += f;
        break;
    case ForceMode::VelocityChange:
        impulse_ += f * mass;
        break;
    }
}

void Rigidbody::addTorque(Vector3 t, ForceMode mode) {
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        torque_ += t;
    else
        angularImpulse_ += t;
}

Vector3 Rigidbody::velocity() const {
    if (!proxy_ || !proxy_->inWorld) return velocity_;
    // Bullet empties the velocities of a body it puts to sleep, so the ones saved as it came to
    // rest are reported instead.
    if (isSleeping()) return fromBt(proxy_->restLinear);
    return fromBt(proxy_->body->getLinearVelocity());
}

void Rigidbody::setVelocity(Vector3 v) {
    // Stored even when the body is not simulated yet, so velocity() gives it back until the body
    // joins.
    velocity_ = v;
    if (!simulated(proxy_) || velocity() == v) return; // the same again leaves a sleeper asleep
    PhysicsImpl::wake(*proxy_);
    proxy_->body->setLinearVelocity(toBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
    if (!proxy_ || !proxy_->inWorld) return angularVelocity_;
    if (isSleeping()) return fromBt(proxy_->restAngular);
    return fromBt(proxy_->body->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (!simulated(proxy_) || angularVelocity() == w) return;
    PhysicsImpl::wake(*proxy_);
    proxy_->body->setAngularVelocity(toBt(w));
}

bool Rigidbody::isSleeping() const {
    return simulated(proxy_) && PhysicsImpl::asleep(*proxy_->body);
}

void Rigidbody::onEnable() {
    world().service<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (auto* physics = world().findService<PhysicsWorld>()) physics->removeBody(*this);
}

} // namespace candy
