#include "machines/RopeGroundStop.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/CraneHandleUpandDown.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

namespace {

constexpr int kMaxSkips = 8; // parts of the hook and its load that a ray may pass through

void lowest(const Node& n, float& low, bool& found) {
    for (const auto& c : n.components()) {
        auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider || collider->isTrigger || collider->pointerOnly || !collider->enabled()) continue;
        if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            const Vector3 h = box->size * 0.5f;
            for (int i = 0; i < 8; ++i) {
                Vector3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
                low = std::min(low, n.transformPoint(box->center + corner).y);
            }
            found = true;
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
            const Vector3 s = n.lossyScale();
            const float r = sphere->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            low = std::min(low, n.transformPoint(sphere->center).y - r);
            found = true;
        }
    }
    for (const auto& child : n.children())
        if (child->activeInHierarchy()) lowest(*child, low, found);
}

} // namespace

void RopeGroundStop::bind(ClassBuilder<RopeGroundStop>& c) {
    c.field("rope", &RopeGroundStop::rope);
    c.field("clearance", &RopeGroundStop::clearance);
    c.field("maxDrop", &RopeGroundStop::maxDrop);
}

float RopeGroundStop::lowestPoint(const Node& root) {
    float low = root.position().y;
    bool found = false;
    float fromVolumes = low;
    lowest(root, fromVolumes, found);
    return found ? fromVolumes : low;
}

CraneHandleUpandDown* RopeGroundStop::target() {
    if (!rope) rope = Ref<CraneHandleUpandDown>(getComponent<CraneHandleUpandDown>());
    return rope.get();
}

void RopeGroundStop::onStart() {
    if (CraneHandleUpandDown* r = target()) {
        deepest_ = r->lowPoint;
        started_ = true;
    }
}

void RopeGroundStop::onUpdate() {
    CraneHandleUpandDown* r = target();
    if (!r) return;
    if (!started_) onStart();
    Node* hook = r->craneHandle.get();
    if (!hook) return;
    // How far the hook comes down for one unit of rope, in the world: it travels along its
    // parent's down axis.
    const Node* holder = hook->parent();
    const Vector3 travel =
        holder ? holder->transformDirection(Vector3::up()) * holder->lossyScale().y : Vector3::up();
    const float perUnit = -CraneHandleUpandDown::kHookTravel * travel.y;
    if (!(perUnit > 1e-4f)) {
        r->lowPoint = deepest_;
        return;
    }
    // The first solid surface under the hook that is neither the hook nor what it carries.
    Ray ray{hook->position(), {0, -1, 0}};
    float left = maxDrop, ground = -Physics::kInfinity;
    for (int i = 0; i <= kMaxSkips && left > 0; ++i) {
        RaycastHit hit;
        if (!Physics::raycast(world(), ray, hit, left, TriggerHits::Ignore)) break;
        // a load the hook takes on touching it is not in the way: the hook goes down onto it
        if (hit.node != hook && !hook->isAncestorOf(hit.node) && !hit.node->compareTag("PickAble")) {
            ground = hit.point.y;
            break;
        }
        const float step = hit.distance + 0.01f;
        ray.origin = ray.at(step);
        left -= step;
    }
    const float room = lowestPoint(*hook) - clearance - ground;
    const float scale = r->node().localScale().y;
    // at or past the surface the low point comes under the rope's length, so it stops at once
    r->lowPoint = std::min(deepest_, room > 0 ? scale + room / perUnit : scale - 1e-4f);
}

} // namespace candy
