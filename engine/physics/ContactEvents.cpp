// Trigger and collision events: which pairs of volumes touch after a step, compared with the
// step before, delivered to the behaviours of both sides in a fixed order.

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsImpl.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>

namespace candy {

namespace {

// Bullet keeps contact points a little beyond touching. A pair starts touching at the first
// value and keeps touching up to the second, so that resting contacts do not flicker.
constexpr float kTriggerEnter = 0.0f;
constexpr float kTriggerKeep = 0.005f;
constexpr float kCollisionEnter = 0.005f;

using EventType = ContactEvent::Type;
using Event = ContactEvent;

bool touching(const std::vector<PairState>& pairs, const PairState& p) {
    return std::binary_search(pairs.begin(), pairs.end(), p);
}

// Lists of receivers, one per call in progress (a handler may make a volume leave, whose
// triggers hear it at once): kept, so that steady steps allocate nothing.
struct ReceiverLists {
    std::vector<std::vector<Ref<Behaviour>>> lists;
    size_t depth = 0;
};
ReceiverLists& receiverLists() {
    thread_local ReceiverLists lists;
    return lists;
}

// The behaviours that hear about a volume: those on its node, and on its body's node.
template <class F> void forEachReceiver(Collider& c, F&& f) {
    Node* own = &c.node();
    Rigidbody* rb = c.attachedRigidbody();
    Node* bodyNode = rb && &rb->node() != own ? &rb->node() : nullptr;
    ReceiverLists& all = receiverLists();
    if (all.lists.size() <= all.depth) all.lists.resize(all.depth + 1);
    std::vector<Ref<Behaviour>>& receivers = all.lists[all.depth];
    receivers.clear();
    for (Node* n : {own, bodyNode})
        if (n)
            for (auto& comp : n->components())
                receivers.emplace_back(comp.get());
    struct Depth {
        ReceiverLists& all;
        explicit Depth(ReceiverLists& a) : all(a) { ++all.depth; }
        ~Depth() {
            --all.depth;
            all.lists[all.depth].clear(); // no handle outlives the call
        }
    } depth(all);
    // By index: a nested call may grow the outer list of lists (not this list).
    for (size_t i = 0; i < all.lists[all.depth - 1].size(); ++i)
        if (Behaviour* b = all.lists[all.depth - 1][i].get(); b && b->isActiveAndEnabled()) f(*b);
}

// Stable and without a buffer: the list is short and mostly in order already.
template <class T, class Less> void insertionSort(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i) {
        if (!less(v[i], v[i - 1])) continue;
        T item = v[i];
        size_t j = i;
        for (; j > 0 && less(item, v[j - 1]); --j)
            v[j] = v[j - 1];
        v[j] = item;
    }
}

Vector3 velocityAt(const ColliderProxy& p, Vector3 point) {
    if (!p.owner || !p.owner->inWorld) return {};
    const btRigidBody& body = *p.owner->body;
    return fromBt(body.getVelocityInLocalPoint(toBt(point) - body.getCenterOfMassPosition()));
}

Node* bodyNodeOf(Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? &rb->node() : &c.node();
}

} // namespace

ColliderProxy* PhysicsImpl::volumeOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    if (b->direct) return b->solids.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
    return b->solids[static_cast<size_t>(childIndex)];
}

void PhysicsImpl::freshTriggerContacts() {
    // Nothing pushes a trigger's pair apart, so Bullet would keep points from earlier steps
    // that no longer hold; emptied now, they hold exactly what this step finds.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) m->clearManifold();
    }
}

void PhysicsImpl::gatherContacts() {
    contacts.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* c0 = volumeOf(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 = volumeOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!c0->owner && !c1->owner) continue;
            if (c0->owner && c0->owner == c1->owner) continue;
            const bool swap = c1->order < c0->order;
            Contact k;
            k.pair = swap ? PairState{c1->order, c0->order, c1, c0} : PairState{c0->order, c1->order, c0, c1};
            k.trigger = c0->trigger || c1->trigger;
            k.distance = pt.getDistance();
            k.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from the second body towards the first.
            const Vector3 n = fromBt(pt.m_normalWorldOnB);
            k.normal = swap ? -n : n;
            contacts.push_back(k);
        }
    }
    // One contact per pair, the deepest; ties keep the first found (Bullet's order is fixed).
    insertionSort(contacts, [](const Contact& x, const Contact& y) {
        if (x.pair < y.pair || y.pair < x.pair) return x.pair < y.pair;
        return x.distance < y.distance;
    });
    auto last = std::unique(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
        return !(x.pair < y.pair) && !(y.pair < x.pair);
    });
    contacts.erase(last, contacts.end());
}

void PhysicsImpl::dispatchEvents() {
    if (!eventLists) eventLists = std::make_unique<EventLists>();
    // Taken for this call (a handler that steps the world again finds none and makes its own).
    std::unique_ptr<EventLists> lists = std::move(eventLists);
    auto& [exits, triggers, collisions] = *lists;
    nowTriggers.clear();
    nowCollisions.clear();
    auto event = [](EventType t, const Contact& c) {
        Event e{t, c.pair, c.pair.pa->collider, c.pair.pb->collider, c.point, c.normal, {}, {}};
        e.aVelocity = velocityAt(*c.pair.pa, c.point);
        e.bVelocity = velocityAt(*c.pair.pb, c.point);
        return e;
    };
    for (const Contact& c : contacts) {
        if (c.trigger) {
            const bool was = touching(triggerPairs, c.pair);
            if (c.distance > (was ? kTriggerKeep : kTriggerEnter)) continue;
            nowTriggers.push_back(c.pair);
            triggers.push_back(event(was ? EventType::TriggerStay : EventType::TriggerEnter, c));
        } else {
            const bool was = touching(collisionPairs, c.pair);
            if (!was && c.distance > kCollisionEnter) continue;
            nowCollisions.push_back(c.pair);
            if (!was) collisions.push_back(event(EventType::CollisionEnter, c));
        }
    }
    for (const PairState& p : triggerPairs) {
        if (touching(nowTriggers, p)) continue;
        exits.push_back({EventType::TriggerExit, p, p.pa->collider, p.pb->collider, {}, {}, {}, {}});
    }
    triggerPairs.swap(nowTriggers);
    collisionPairs.swap(nowCollisions);

    // Handlers may end pairs (disabling, hiding, destroying): each event checks that its pair
    // still stands before each side hears it.
    auto stillStands = [&](const Event& e) {
        if (!e.a || !e.b) return false;
        switch (e.type) {
        case EventType::TriggerExit:
            return true;
        case EventType::TriggerEnter:
        case EventType::TriggerStay:
            return touching(triggerPairs, e.key);
        case EventType::CollisionEnter:
            return touching(collisionPairs, e.key);
        }
        return false;
    };
    auto deliver = [&](const Event& e) {
        for (int side = 0; side < 2; ++side) {
            if (!stillStands(e)) return;
            Collider& self = side == 0 ? *e.a : *e.b;
            Collider& other = side == 0 ? *e.b : *e.a;
            switch (e.type) {
            case EventType::TriggerExit:
                forEachReceiver(self, [&](Behaviour& b) { b.onTriggerExit(other); });
                break;
            case EventType::TriggerEnter:
                forEachReceiver(self, [&](Behaviour& b) { b.onTriggerEnter(other); });
                break;
            case EventType::TriggerStay:
                forEachReceiver(self, [&](Behaviour& b) { b.onTriggerStay(other); });
                break;
            case EventType::CollisionEnter: {
                Collision c;
                c.other = bodyNodeOf(other);
                c.otherCollider = &other;
                c.point = e.point;
                c.normal = side == 0 ? e.normal : -e.normal;
                c.relativeVelocity = side == 0 ? e.bVelocity - e.aVelocity : e.aVelocity - e.bVelocity;
                forEachReceiver(self, [&](Behaviour& b) { b.onCollisionEnter(c); });
                break;
            }
            }
        }
    };
    for (auto* list : {&exits, &triggers, &collisions})
        for (const Event& e : *list)
            deliver(e);
    for (auto* list : {&exits, &triggers, &collisions})
        list->clear(); // no handle kept past the step
    if (!eventLists) eventLists = std::move(lists);
}

void PhysicsImpl::forgetPairs(const ColliderProxy& p, std::vector<PairState>& left) {
    auto involves = [&](const PairState& s) { return s.pa == &p || s.pb == &p; };
    for (const PairState& s : triggerPairs)
        if (involves(s)) left.push_back(s);
    std::erase_if(triggerPairs, involves);
    std::erase_if(collisionPairs, involves);
}

void PhysicsImpl::deliverExit(Collider& to, Collider& other) {
    forEachReceiver(to, [&](Behaviour& b) { b.onTriggerExit(other); });
}

} // namespace candy
