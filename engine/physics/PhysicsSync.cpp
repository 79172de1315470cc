// Bringing the simulation up to date with the scene before a step or a query: which body
// each volume belongs to, rebuilt shapes and compounds, body settings and poses.

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsImpl.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>

namespace candy {

namespace {

// Linear damping per second that slows a body by 1 / (1 + drag x step) in each step.
float dampingFor(float drag) {
    if (drag <= 0) return 0;
    const float step = 0.02f;
    // Bullet multiplies a velocity by (1 - damping) ^ dt, so the factor wanted per step is raised
    // to the 50 steps of a second. Drag 1 gives perStep = 1 / 1.02 = 0.980, then a factor of 0.372
    // per second and a damping of 0.628; over 0.02 s Bullet turns that back into 0.980.
    float perStep = 1.0f / (1.0f + drag * step);
    return clampf(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
}

VolumeInputs inputsOf(const Collider& c) {
    VolumeInputs in;
    in.trigger = c.isTrigger;
    switch (c.kind()) {
    case ColliderKind::Box: {
        auto& box = static_cast<const BoxCollider&>(c);
        in.center = box.center;
        in.size = box.size;
        break;
    }
    case ColliderKind::Sphere: {
        auto& sphere = static_cast<const SphereCollider&>(c);
        in.center = sphere.center;
        in.radius = sphere.radius;
        break;
    }
    case ColliderKind::Capsule: {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        in.center = cap.center;
        in.radius = cap.radius;
        in.height = cap.height;
        in.direction = static_cast<int>(cap.direction);
        break;
    }
    case ColliderKind::Mesh:
        break;
    }
    return in;
}

int depthOf(const Node* n) {
    int d = 0;
    for (; n; n = n->parent())
        ++d;
    return d;
}

} // namespace

// Queries come through here: the full work is done once per frame, and again whenever dirty is
// set. A node moved after that sync in the same frame is not noticed; it takes an explicit sync.
void PhysicsImpl::syncIfStale() {
    if (dirty || syncedFrame != world.clock().frameCount) sync();
}

BodyProxy* PhysicsImpl::ownerOf(const Node& node) const {
    if (bodyByNode.empty()) return nullptr;
    for (const Node* n = &node; n; n = n->parent()) {
        auto it = bodyByNode.find(n);
        if (it != bodyByNode.end()) return it->second;
    }
    return nullptr;
}

BodyProxy* PhysicsImpl::ownerOf(ColliderProxy& p) const {
    const std::uint64_t tree = world.hierarchyVersion();
    // The walk up the tree is repeated only when the tree or the set of bodies has changed.
    // addBody and removeBody both raise bodiesVersion; without that, foundOwner could still point
    // at a freed body.
    if (p.foundInTree != tree || p.foundAmongBodies != bodiesVersion) {
        p.foundOwner = ownerOf(p.collider->node());
        p.foundInTree = tree;
        p.foundAmongBodies = bodiesVersion;
    }
    return p.foundOwner;
}

void PhysicsImpl::sync() {
    if (dirty) changed = true;
    for (auto& p : colliders)
        syncVolume(*p);
    for (auto& b : bodies) {
        if (b->compoundDirty) rebuildCompound(*b);
        applyBodySettings(*b);
        syncBodyPose(*b);
    }
    // Triggers riding on bodies take their body's pose.
    for (auto& p : colliders) {
        if (!p->owner || !p->object) continue;
        const btTransform t = volumeTransform(*p);
        if (t == p->object->getWorldTransform()) continue; // the step updates its bounds anyway
        p->object->setWorldTransform(t);
        dynamics.updateSingleAabb(p->object.get());
    }
    dirty = false;
    syncedFrame = world.clock().frameCount;
}

void PhysicsImpl::syncVolume(ColliderProxy& p) {
    Collider& c = *p.collider;
    if (c.pointerOnly) {
        // Outside the simulation: ray casts shape and pose it themselves when they look, so a
        // machine's many tap volumes cost nothing from frame to frame.
        if (p.attached) {
            detach(p);
            changed = true;
        }
        p.posed = false;
        return;
    }
    Node& node = c.node();
    BodyProxy* owner = ownerOf(p);

    // Most volumes stand still from frame to frame: with their settings, their node and their
    // body's node as the last full look saw them, that look would find nothing to do. Mesh
    // volumes always look (their mesh may change inside).
    VolumeInputs in;
    const bool simple = c.kind() != ColliderKind::Mesh;
    if (simple) {
        in = inputsOf(c);
        in.owner = owner;
        in.version = node.transformVersion();
        in.ownerVersion = owner ? owner->node->transformVersion() : 0;
        if (p.seenValid && p.attached && p.posed && owner == p.owner && in == p.seen) return;
    }
    p.seenValid = false;
    syncVolumeFully(p, owner);
    if (simple && p.attached && p.posed && owner == p.owner) {
        p.seen = in;
        p.seenValid = true;
    }
}

void PhysicsImpl::syncVolumeFully(ColliderProxy& p, BodyProxy* owner) {
    Collider& c = *p.collider;
    Node& node = c.node();

    const Vector3 center = volumeCenter(c);
    const std::uint64_t version = node.transformVersion();
    const std::uint64_t ownerVersion = owner ? owner->node->transformVersion() : 0;
    bool moved = false;
    if (!p.posed || owner != p.posedOwner || version != p.posedVersion ||
        ownerVersion != p.posedOwnerVersion || !(center == p.posedCenter)) {
        Vector3 position;
        Quaternion rotation;
        if (!owner) {
            position = node.transformPoint(center);
            rotation = node.rotation();
        } else if (owner->node == &node) {
            // Exact, so that a volume centred on its body's node is seen as such.
            position = scale(node.lossyScale(), center);
        } else {
            Quaternion inv = owner->node->rotation().inverse();
            position = inv * (node.transformPoint(center) - owner->node->position());
            rotation = inv * node.rotation();
        }
        moved = !p.posed || !(position == p.position) || !(rotation == p.rotation);
        if (moved) changed = true;
        p.position = position;
        p.rotation = rotation;
        p.posed = true;
        p.posedOwner = owner;
        p.posedVersion = version;
        p.posedOwnerVersion = ownerVersion;
        p.posedCenter = center;
    }

    ShapeKey key = shapeKeyOf(c, owner != nullptr || c.isTrigger);
    const bool reshaped = !(key == p.key) || (!p.hasShape && !p.attached);
    if (reshaped || owner != p.owner || c.isTrigger != p.trigger || !p.attached) {
        changed = true;
        detach(p);
        if (reshaped) buildShape(p, key);
        p.trigger = c.isTrigger;
        attach(p, owner);
        return;
    }
    if (!moved || !p.hasShape) return;
    if (owner && !p.trigger) {
        if (owner->direct) owner->compoundDirty = true; // off its centre now: a compound
        if (owner->compoundDirty) return;               // the rebuild places it
        owner->compound->updateChildTransform(p.child, toBt(p.position, p.rotation), true);
        if (owner->inWorld) dynamics.updateSingleAabb(owner->body.get());
        wake(*owner);
        if (owner->kinematic && owner->inWorld) wakeAround(*owner->body); // as when it moves
    } else if (!owner && p.object) {
        // A solid volume moved by code (a machine's arm, a door) pushes what it reaches,
        // asleep or not, and what lay on it where it was falls.
        if (!p.trigger) wakeAround(*p.object);
        p.object->setWorldTransform(toBt(p.position, p.rotation));
        dynamics.updateSingleAabb(p.object.get());
        if (!p.trigger) wakeAround(*p.object);
    }
}

void PhysicsImpl::detach(ColliderProxy& p) {
    if (!p.attached) return;
    if (p.object) {
        if (!p.trigger) wakeAround(*p.object); // what lay on it falls
        dynamics.removeRigidBody(p.object.get());
        p.object.reset();
    }
    if (BodyProxy* b = p.owner) {
        auto& list = p.trigger ? b->riders : b->solids;
        std::erase(list, &p);
        // Out of the body's shape at once: the shape may be freed before the next sync.
        if (!p.trigger && p.shape) {
            if (b->direct) {
                rebuildCompound(*b);
            } else {
                b->compound->removeChildShape(p.shape.get());
                b->compoundDirty = true;
            }
        }
    }
    p.owner = nullptr;
    p.child = -1;
    p.attached = false;
}

void PhysicsImpl::attach(ColliderProxy& p, BodyProxy* owner) {
    p.attached = true;
    p.owner = owner;
    if (!p.hasShape) return;
    if (owner && !p.trigger) {
        auto at = std::upper_bound(owner->solids.begin(), owner->solids.end(), p.order,
                                   [](std::uint64_t o, const ColliderProxy* q) { return o < q->order; });
        owner->solids.insert(at, &p);
        owner->compoundDirty = true;
        return;
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
    p.object = std::make_unique<btRigidBody>(info);
    p.object->setUserPointer(&p);
    p.object->setUserIndex(kColliderObject);
    int flags = p.object->getCollisionFlags();
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (owner) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    p.object->setCollisionFlags(flags);
    p.object->setWorldTransform(volumeTransform(p));
    if (owner) {
        dynamics.addRigidBody(p.object.get(), kBodyGroup, kBodyGroup | kStaticGroup);
        p.object->forceActivationState(DISABLE_DEACTIVATION);
        owner->riders.push_back(&p);
    } else {
        dynamics.addRigidBody(p.object.get(), kStaticGroup, kBodyGroup);
        if (p.trigger) {
            // Awake for good, so that it goes on seeing the sleeping bodies in it (a static
            // volume is never integrated; this only keeps its contacts looked for).
            p.object->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            wakeAround(*p.object); // bodies it appears in are pushed out
        }
    }
}

btTransform PhysicsImpl::volumeTransform(const ColliderProxy& p) const {
    btTransform local = toBt(p.position, p.rotation);
    if (!p.owner) return local;
    // Uses the body's pose in Bullet, not its node's, so the result is current only after
    // syncBodyPose; attach may run before that, and the last loop of sync then sets the pose
    // again.
    return p.owner->body->getWorldTransform() * local;
}

void PhysicsImpl::rebuildCompound(BodyProxy& b) {
    changed = true;
    btCompoundShape& cs = *b.compound;
    while (cs.getNumChildShapes() > 0)
        cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    b.direct =
        b.solids.size() == 1 && b.solids[0]->position == Vector3() && b.solids[0]->rotation == Quaternion();
    btCollisionShape* shape = &cs;
    if (b.direct) {
        b.solids[0]->child = 0;
        shape = b.solids[0]->shape.get();
    } else {
        int i = 0;
        for (ColliderProxy* s : b.solids) {
            s->child = i++;
            cs.addChildShape(toBt(s->position, s->rotation), s->shape.get());
        }
    }
    if (b.body->getCollisionShape() != shape) {
        b.body->setCollisionShape(shape);
        // Contact algorithms are chosen by shape type: start the body's pairs afresh.
        if (b.inWorld && b.body->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                      &dispatcher);
    }
    int flags = b.body->getCollisionFlags();
    if (b.solids.empty()) {
        // Bullet needs a shape with bounds; this one touches nothing.
        cs.addChildShape(btTransform::getIdentity(), &placeholder);
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    b.body->setCollisionFlags(flags);
    b.compoundDirty = false;
    wake(b);
    b.mass = -1; // inertia follows the shape
    if (b.inWorld) dynamics.updateSingleAabb(b.body.get());
}

void PhysicsImpl::takeOutOfWorld(BodyProxy& b) {
    if (!b.inWorld) return;
    wakeAround(*b.body); // what lay on it falls
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsImpl::applyBodySettings(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const float mass = std::max(rb.mass, 1e-4f);
    const bool kinematic = rb.isKinematic;
    const bool joining = !b.inWorld || kinematic != b.kinematic;
    auto massProps = [&] {
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        b.mass = mass;
    };
    if (joining) {
        changed = true;
        if (b.inWorld) {
            // Switching between kinematic and dynamic keeps the motion it had (a load let go
            // by a kinematic carrier goes on at the carrier's speed).
            rb.velocity_ = fromBt(body.getLinearVelocity());
            rb.angularVelocity_ = fromBt(body.getAngularVelocity());
        }
        takeOutOfWorld(b);
        b.kinematic = kinematic;
        // Mass first: it sets or clears Bullet's static flag, which decides how the body joins.
        if (kinematic)
            body.setMassProps(0, btVector3(0, 0, 0));
        else
            massProps();
        const int flags = body.getCollisionFlags();
        body.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                         : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        dynamics.addRigidBody(&body, kBodyGroup, kBodyGroup | kStaticGroup);
        settleSleep(body);
        b.inWorld = true;
        b.hasWritten = false;
        b.mass = -1;
        if (!kinematic) {
            body.setLinearVelocity(toBt(rb.velocity_));
            body.setAngularVelocity(toBt(rb.angularVelocity_));
        }
    }
    if (kinematic) return;
    if (mass != b.mass) {
        wake(b);
        massProps();
        b.useGravity = !rb.useGravity; // gravity is a force: it follows the mass
    }
    if (rb.useGravity != b.useGravity) {
        wake(b);
        b.useGravity = rb.useGravity;
        int flags = body.getFlags();
        body.setFlags(rb.useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity ? dynamics.getGravity() : btVector3(0, 0, 0));
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        wake(b);
        body.setDamping(dampingFor(rb.drag), dampingFor(rb.angularDrag));
    }
    if (rb.freezeRotation != b.freezeRotation || joining) {
        b.freezeRotation = rb.freezeRotation;
        wake(b);
        body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    }
}

void PhysicsImpl::syncBodyPose(BodyProxy& b) {
    if (!b.inWorld) return;
    const std::uint64_t version = b.node->transformVersion();
    if (b.hasWritten && version == b.writtenVersion) return; // nothing moved the node
    Vector3 pos = b.node->position();
    Quaternion rot = b.node->rotation();
    b.writtenVersion = version;
    if (b.hasWritten && pos == b.written && rot == b.writtenRotation) return;
    changed = true;
    // Moved by code: a kinematic body works out its velocity again and pushes what it meets.
    wake(b);
    if (b.kinematic) wakeAround(*b.body); // what rested on it where it was
    btTransform t = toBt(pos, rot);
    if (b.kinematic && b.hasWritten) {
        // Bullet works out the kinematic body's velocity from where it was.
        b.body->setWorldTransform(t);
    } else {
        b.body->setCenterOfMassTransform(t);
    }
    dynamics.updateSingleAabb(b.body.get());
    // What a kinematic body reaches or leaves wakes before the step: Bullet would wake it
    // within the step, too late for the contacts it already rests on (a crate under the hook
    // would be pushed through the floor).
    if (b.kinematic) wakeAround(*b.body);
    b.written = pos;
    b.writtenRotation = rot;
    b.hasWritten = true;
}

bool PhysicsImpl::stillStep(float dt) {
    const bool still = !changed && dt == lastStepDt;
    changed = false;
    lastStepDt = dt;
    stillSteps = still ? stillSteps + 1 : 0;
    // The first still step works out the kinematic bodies' standing velocities; the second on
    // would work out the same.
    // Sleeping bodies and the vehicles on them are left alone by a step as they are by this one.
    if (!skipStillSteps || stillSteps < 2) return false;
    // A chassis just put to sleep keeps its velocities until a step has seen its island asleep.
    for (auto& vp : vehicles) {
        const btRigidBody* chassis = vp->sim ? vp->chassis->body.get() : nullptr;
        if (chassis && (!asleep(*chassis) || !chassis->getLinearVelocity().isZero() ||
                        !chassis->getAngularVelocity().isZero()))
            return false;
    }
    for (auto& b : bodies)
        if (b->inWorld && !b->kinematic && !asleep(*b->body)) return false;
    // Solid contacts can gather points over several steps (those between sleeping bodies and
    // static volumes are not looked at again); trigger contacts are found afresh.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (m->getNumContacts() > 0 && a->hasContactResponse() && b->hasContactResponse() &&
            (a->isActive() || b->isActive()))
            return false;
    }
    return true;
}

void PhysicsImpl::applyForces() {
    for (auto& b : bodies) {
        Rigidbody& rb = *b->rb;
        if (b->inWorld && !b->kinematic) {
            btRigidBody& body = *b->body;
            if (!(rb.force_ == Vector3()) || !(rb.torque_ == Vector3()) || !(rb.impulse_ == Vector3()) ||
                !(rb.angularImpulse_ == Vector3()))
                wake(*b);
            if (!(rb.force_ == Vector3())) body.applyCentralForce(toBt(rb.force_));
            if (!(rb.torque_ == Vector3())) body.applyTorque(toBt(rb.torque_));
            if (!(rb.impulse_ == Vector3())) body.applyCentralImpulse(toBt(rb.impulse_));
            if (!(rb.angularImpulse_ == Vector3())) body.applyTorqueImpulse(toBt(rb.angularImpulse_));
        }
        rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = Vector3();
    }
}

void PhysicsImpl::writeBack() {
    // Parents first: a child body's world pose is set against its parent's new one.
    // Sleeping bodies did not move, and one whose node code moved was woken before the step.
    auto& order = writeOrder;
    order.clear();
    for (auto& b : bodies)
        if (b->inWorld && !b->kinematic && !asleep(*b->body)) order.emplace_back(depthOf(b->node), b.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        const btTransform& t = b->body->getWorldTransform();
        b->node->setPosition(fromBt(t.getOrigin()));
        b->node->setRotation(fromBt(t.getRotation()));
    }
    for (auto& [depth, b] : order) {
        b->restLinear = b->restAngular = btVector3(0, 0, 0); // awake: whatever sleep comes is Bullet's
        b->writtenVersion = b->node->transformVersion();
        b->written = b->node->position();
        b->writtenRotation = b->node->rotation();
        b->hasWritten = true;
    }
}

} // namespace candy
