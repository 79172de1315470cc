/*
 * Keeps the register of volumes and rigid bodies and runs the fixed step. The public class hands
 * its calls to one PhysicsImpl, which owns a proxy for each registered component in lists sorted
 * by order, while the component's proxy_ points back at it. Registering only files the proxy and
 * sets dirty; shapes are built and bodies join the Bullet world in the next sync. A fixed step
 * syncs from the scene, applies forces, simulates or skips, writes poses back to the nodes and
 * then sends events.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/physics/PhysicsImpl.hpp"
#include "engine/physics/PointerPicking.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>

namespace candy {

namespace {

template <class P> void insertByOrder(std::vector<std::unique_ptr<P>>& list, std::unique_ptr<P> p) {
    // Finds the first entry with a greater order, so equal orders keep their arrival order: 5 put
    // into 1, 3, 7 lands before 7.
    auto at = std::upper_bound(list.begin(), list.end(), p->order,
                               [](std::uint64_t o, const std::unique_ptr<P>& q) { return o < q->order; });
    list.insert(at, std::move(p));
}

// Hands ownership to the caller, who thus decides how long the proxy outlives its place in the
// list; null if it is not there.
template <class P> std::unique_ptr<P> takeOut(std::vector<std::unique_ptr<P>>& list, const P* p) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<P>& q) { return q.get() == p; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<P> owned = std::move(*it);
    list.erase(it);
    return owned;
}

} // namespace

// --- PhysicsImpl: construction and registration ---

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
    dynamics.setGravity({0, -9.81f, 0});
    // Moved volumes update their bounds themselves (sync), and sleeping bodies do not move.
    dynamics.setForceUpdateAllAabbs(false);
}

PhysicsImpl::~PhysicsImpl() {
    while (!vehicles.empty())
        removeVehicle(*vehicles.back()->vehicle);
    for (auto& p : colliders) {
        // Volumes before bodies: detaching edits the owner's lists and compound, which must still
        // exist.
        detach(*p);
        p->collider->proxy_ = nullptr;
    }
    for (auto& b : bodies) {
        takeOutOfWorld(*b);
        b->rb->proxy_ = nullptr;
    }
}

void PhysicsImpl::addCollider(Collider& c) {
    if (c.proxy_) return;
    // Zero means no order given yet. A volume removed and added again keeps its number and so
    // returns to its old place.
    if (c.order_ == 0) c.order_ = ++nextOrder;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->order = c.order_;
    c.proxy_ = p.get();
    insertByOrder(colliders, std::move(p));
    dirty = true;
}

void PhysicsImpl::removeCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    detach(*p);
    c.proxy_ = nullptr;
    std::vector<PairState> left;
    forgetPairs(*p, left);
    // Held until the function returns, since the pairs in left still point at this proxy.
    std::unique_ptr<ColliderProxy> owned = takeOut(colliders, p);
    dirty = true;
    if (silent) return;
    // The volumes it touched in triggers hear that it left, while it still exists. Handles
    // first: a handler may take another of them away.
    std::vector<Ref<Collider>> stayers;
    for (const PairState& pair : left)
        stayers.emplace_back(pair.pa == p ? pair.pb->collider : pair.pa->collider);
    for (auto& stayer : stayers)
        if (Collider* s = stayer.get()) deliverExit(*s, c);
}

void PhysicsImpl::addBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    Node* node = &rb.node();
    // One body per node: the refused one keeps a null proxy_, so removing it later does nothing.
    if (bodyByNode.count(node)) {
        world.log().error("A second rigid body on " + node->path() + " is ignored");
        return;
    }
    auto b = std::make_unique<BodyProxy>();
    b->rb = &rb;
    b->node = node;
    b->order = ++nextBodyOrder;
    b->compound = std::make_unique<btCompoundShape>();
    // Mass 0 is only a start; applyBodySettings sets the real mass when the body joins the world.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->compound.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(kBodyObject);
    rb.proxy_ = b.get();
    bodyByNode[node] = b.get();
    // Outdates the owner each volume has cached, so the next sync searches its parents again.
    ++bodiesVersion;
    insertByOrder(bodies, std::move(b));
    dirty = true;
}

void PhysicsImpl::removeBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    dropVehiclesOf(*b);
    // Its volumes wait, unattached, for the next sync to find their new owner.
    std::vector<ColliderProxy*> volumes;
    for (auto& p : colliders)
        if (p->owner == b) volumes.push_back(p.get());
    for (ColliderProxy* p : volumes)
        detach(*p);
    // Kept on the component, so that a dynamic body added again goes on at this speed.
    if (b->inWorld) {
        rb.velocity_ = fromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = fromBt(b->body->getAngularVelocity());
    }
    takeOutOfWorld(*b);
    rb.proxy_ = nullptr;
    bodyByNode.erase(b->node);
    ++bodiesVersion;
    // The result is dropped, which frees the proxy: b must not be used after this.
    takeOut(bodies, b);
    dirty = true;
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<PhysicsImpl>(world)) {
    // Volumes can be pressed as soon as there are any.
    world.service<PointerPicking>();
}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
    return fromBt(impl_->dynamics.getGravity());
}

void PhysicsWorld::setGravity(Vector3 g) {
    impl_->changed = true;
    impl_->dynamics.setGravity(toBt(g));
    impl_->wakeAll();
    // Bullet gives new gravity only to bodies active at the call, so those that were asleep get it
    // here.
    for (auto& b : impl_->bodies)
        if (b->inWorld && !b->kinematic && b->useGravity) b->body->setGravity(toBt(g));
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, TriggerHits triggers,
                           HitFilter filter) {
    // Syncs at most once a frame unless something is dirty; a solid volume moved after that needs
    // syncTransforms to be seen in its new place.
    impl_->syncIfStale();
    return impl_->raycast(ray, hit, maxDistance, triggers, filter);
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::setSkipStillSteps(bool skip) {
    impl_->skipStillSteps = skip;
}
std::uint64_t PhysicsWorld::skippedSteps() const {
    return impl_->skippedSteps;
}
void PhysicsWorld::setBodiesSleep(bool sleep) {
    impl_->bodiesSleep = sleep;
}

void PhysicsWorld::addCollider(Collider& c) {
    impl_->addCollider(c);
}
void PhysicsWorld::removeCollider(Collider& c) {
    impl_->removeCollider(c);
}
void PhysicsWorld::addBody(Rigidbody& b) {
    impl_->addBody(b);
}
void PhysicsWorld::removeBody(Rigidbody& b) {
    impl_->removeBody(b);
}
void PhysicsWorld::addVehicle(WheeledVehicle& v) {
    impl_->addVehicle(v);
}
void PhysicsWorld::removeVehicle(WheeledVehicle& v) {
    impl_->removeVehicle(v);
}

void PhysicsWorld::beginFrame() {
    impl_->silent = false;
}

void PhysicsWorld::sceneUnloading() {
    impl_->silent = true;
}

void PhysicsWorld::fixedStep(float dt) {
    PhysicsImpl& s = *impl_;
    // Always a full sync: several steps can fall in one frame, and syncIfStale would pass over the
    // later ones.
    s.sync();
    s.applyForces();
    s.updateVehicleControls();
    // Call once per step, as it clears changed. After a change at a constant dt, the first two
    // steps run in full and the third is the earliest that can be skipped.
    const bool still = s.stillStep(dt);
    if (still) {
        // What a step does to the broadphase, and nothing else.
        s.dynamics.updateAabbs();
        s.dynamics.computeOverlappingPairs();
        ++s.skippedSteps;
    } else {
        s.freshTriggerContacts();
        // With 0 substeps Bullet takes dt as one whole step instead of saving up time for fixed
        // ones.
        s.dynamics.stepSimulation(dt, 0);
        s.settleVehicles(dt);
    }
    s.aabbsStale = true;
    // Before the events, so that handlers find the nodes at their new poses.
    s.writeBack();
    s.updateWheelNodes();
    // A still step leaves every contact as the step before found it.
    if (!still) s.gatherContacts();
    s.dispatchEvents();
}

} // namespace candy
