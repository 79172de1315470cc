/*
 * Ties collision volumes to the physics world: enabling a volume registers it, disabling or
 * destroying it takes it out, and in between it can name the rigid body it belongs to. The proxy
 * pointer, shared with the physics code, serves here as the sign that the volume is registered.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsImpl.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

// The derived part is already destroyed here and kind() is pure virtual again, so removeCollider
// must not call it on this path.
Collider::~Collider() {
    // Normally gone with onDisable; a volume freed without it must not stay behind.
    if (proxy_)
        if (auto* physics = world().findService<PhysicsWorld>()) physics->removeCollider(*this);
}

void Collider::bind(ClassBuilder<Collider>& c) {
    c.field("isTrigger", &Collider::isTrigger);
    c.field("pointerOnly", &Collider::pointerOnly);
}

// Null can mean that the volume is not registered, or that no body was found above it and it is
// static.
Rigidbody* Collider::attachedRigidbody() const {
    if (!proxy_) return nullptr;
    if (!proxy_->attached) {
        // Not placed yet (added since the last step): look the owner up as the next sync will.
        auto* physics = world().findService<PhysicsWorld>();
        BodyProxy* b = physics ? physics->impl().ownerOf(node()) : nullptr;
        return b ? b->rb : nullptr;
    }
    return proxy_->owner ? proxy_->owner->rb : nullptr;
}

void Collider::onEnable() {
    world().service<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    // Looks for the service without insisting on it, unlike onEnable: with no physics world left
    // there is nothing to leave.
    if (auto* physics = world().findService<PhysicsWorld>()) physics->removeCollider(*this);
}

void BoxCollider::bind(ClassBuilder<BoxCollider>& c) {
    c.inherits<Collider>();
    c.field("center", &BoxCollider::center);
    c.field("size", &BoxCollider::size);
}

void SphereCollider::bind(ClassBuilder<SphereCollider>& c) {
    c.inherits<Collider>();
    c.field("center", &SphereCollider::center);
    c.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::bind(ClassBuilder<CapsuleCollider>& c) {
    c.inherits<Collider>();
    c.field("center", &CapsuleCollider::center);
    c.field("radius", &CapsuleCollider::radius);
    c.field("height", &CapsuleCollider::height);
    c.field("direction", &CapsuleCollider::direction);
}

} // namespace candy
