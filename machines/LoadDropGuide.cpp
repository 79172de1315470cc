/*
 * Finds the held load each late update, casts a ray down from it, and sets the drop line, shadow
 * and target glows from the result. onStart has to run first, since it records the resting scales
 * that place and glowTargets multiply. The line and shadow need both a load and a surface below
 * it, while the glows need only the load. The results are also left in `held`, `dropHeight` and
 * `overTarget` for others to read.
 */
#include "machines/LoadDropGuide.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/Magnet.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

namespace {

constexpr int kMaxSkips = 8; // parts of the load and its carrier that a ray may pass through

bool within(const Node& root, const Node* n) {
    return n == &root || root.isAncestorOf(n);
}

// Whether `p` lies over (or under) the footprint of `area`'s box volume grown by `margin`, in the
// area's own axes.
bool over(const Node& area, Vector3 p, float margin) {
    // An area without a box collider is treated as a unit cube centred on its node.
    Vector3 centre;
    Vector3 size{1, 1, 1};
    if (auto* box = area.getComponent<BoxCollider>()) {
        centre = box->center;
        size = box->size;
    }
    Vector3 local = area.inverseTransformPoint(p) - centre;
    const Vector3 scale = area.lossyScale();
    // The margin is in world metres but the test is in local units, so it is divided by the scale.
    // For a box of size 1 at scale 4, a margin of 0.5 becomes 0.125, and the edge lies at 0.625
    // local, or 2.5 m from the centre. A zero scale gets no margin, which avoids dividing by zero.
    const float mx = scale.x != 0 ? margin / std::abs(scale.x) : 0,
                mz = scale.z != 0 ? margin / std::abs(scale.z) : 0;
    return std::abs(local.x) <= size.x * 0.5f + mx && std::abs(local.z) <= size.z * 0.5f + mz;
}

// A rotation that turns a node's up to `normal`.
Quaternion facing(Vector3 normal) {
    // World forward is flattened onto the surface to give a stable heading. When the normal runs
    // along forward almost nothing is left of it, so world right is used instead.
    Vector3 f = Vector3::forward() - normal * dot(Vector3::forward(), normal);
    if (f.sqrLength() < 1e-6f) f = Vector3::right() - normal * dot(Vector3::right(), normal);
    return Quaternion::lookRotation(f.normalized(), normal);
}

} // namespace

void LoadDropTarget::bind(ClassBuilder<LoadDropTarget>& c) {
    c.field("area", &LoadDropTarget::area);
    c.field("glow", &LoadDropTarget::glow);
    c.field("margin", &LoadDropTarget::margin);
}

void LoadDropGuide::bind(ClassBuilder<LoadDropGuide>& c) {
    c.field("carrier", &LoadDropGuide::carrier);
    c.field("loads", &LoadDropGuide::loads);
    c.field("holdDistance", &LoadDropGuide::holdDistance);
    c.field("line", &LoadDropGuide::line);
    c.field("shadow", &LoadDropGuide::shadow);
    c.field("highShadowScale", &LoadDropGuide::highShadowScale);
    c.field("fadeHeight", &LoadDropGuide::fadeHeight);
    c.field("lift", &LoadDropGuide::lift);
    c.field("maxDrop", &LoadDropGuide::maxDrop);
    c.field("targets", &LoadDropGuide::targets);
    c.field("pulseSpeed", &LoadDropGuide::pulseSpeed);
    c.field("held", &LoadDropGuide::held);
    c.field("dropHeight", &LoadDropGuide::dropHeight);
    c.field("overTarget", &LoadDropGuide::overTarget);
    // Reports the first problem found as text; an empty string means there is none.
    c.check([](const LoadDropGuide& g) -> std::string {
        if (!g.carrier) return "the carrier node (what lifts the loads) is required";
        for (const auto& t : g.targets)
            if (!t.area) return "every target needs its area node";
        return "";
    });
}

// Being under the carrier in the scene counts at any distance, while a magnet's load must also be
// close: with the default reach of 1.5, one still being pulled from 4 m away is not held yet. The
// Magnet sits on the load and names its carrier, so another magnet's load does not count.
bool LoadDropGuide::holds(const Node& carrier, const Node& load, float reach) {
    if (!load.activeInHierarchy()) return false;
    if (carrier.isAncestorOf(&load)) return true;
    if (auto* magnet = load.getComponent<Magnet>())
        if (magnet->magnet.get() == &carrier && magnet->enabled())
            return distance(carrier.position(), load.position()) < reach;
    return false;
}

void LoadDropGuide::onStart() {
    if (Node* s = shadow.get()) shadowRest_ = s->localScale();
    // One entry for each target, even one without a glow, so that the indexes match those of
    // `targets`.
    glowRest_.clear();
    for (const auto& t : targets)
        glowRest_.push_back(t.glow ? t.glow->localScale() : Vector3::one());
    showGuides(false);
    glowTargets(nullptr);
}

void LoadDropGuide::onLateUpdate() {
    // Wrapped at a full turn, where the sine repeats, so the pulse runs on without a jump and the
    // phase stays small.
    phase_ = std::fmod(phase_ + pulseSpeed * world().clock().deltaTime, 6.2831853f);
    Node* load = findHeld();
    held = Ref<Node>(load);
    // Cleared first, so a frame without a load or a surface does not keep the last height.
    dropHeight = 0;
    Vector3 point, normal;
    if (load && castDown(*load, point, normal)) {
        dropHeight = load->position().y - point.y;
        place(*load, point, normal);
        showGuides(true);
    } else {
        showGuides(false);
    }
    glowTargets(load);
}

Node* LoadDropGuide::findHeld() const {
    const Node* c = carrier.get();
    if (!c || !c->activeInHierarchy()) return nullptr;
    // With several loads held at once, the order of `loads` decides which one is shown.
    for (const auto& l : loads)
        if (Node* n = l.get(); n && holds(*c, *n, holdDistance)) return n;
    return nullptr;
}

// Straight down from the load's origin to the first solid surface that is neither the load nor
// its carrier (a ray starting inside a volume passes out of it; one that meets a part of the
// load or the carrier further down starts again just past it). Triggers are passed through.
bool LoadDropGuide::castDown(const Node& load, Vector3& point, Vector3& normal) const {
    const Node* c = carrier.get();
    Ray ray{load.position(), {0, -1, 0}};
    float left = maxDrop;
    // Up to nine casts share one budget of maxDrop. A carrier part met at 0.5 m moves the origin
    // down 0.51 m and leaves 59.49 of 60; the extra centimetre stops the next ray from meeting the
    // same surface again. If the casts or the length run out, there is no landing point.
    for (int i = 0; i <= kMaxSkips && left > 0; ++i) {
        RaycastHit hit;
        if (!Physics::raycast(world(), ray, hit, left, TriggerHits::Ignore)) return false;
        if (!within(load, hit.node) && !(c && within(*c, hit.node))) {
            point = hit.point;
            // A normal that is level or points down would stand the shadow on edge or turn it
            // over, so straight up takes its place.
            normal = hit.normal.y > 0.01f ? hit.normal : Vector3::up();
            return true;
        }
        float step = hit.distance + 0.01f;
        ray.origin = ray.at(step);
        left -= step;
    }
    return false;
}

void LoadDropGuide::place(const Node& load, Vector3 point, Vector3 normal) {
    const float height = std::max(0.0f, load.position().y - point.y);
    if (Node* l = line.get()) {
        // The cylinder is 2 m tall at scale 1, centred on its node.
        l->setPosition((load.position() + point) * 0.5f);
        l->setRotation(Quaternion::identity());
        Vector3 s = l->localScale();
        // A drop of 6 m gives a Y scale of 3, and the small floor keeps the scale above zero when
        // the load touches the surface.
        l->setLocalScale({s.x, std::max(height * 0.5f, 0.001f), s.z});
    }
    if (Node* s = shadow.get()) {
        // With a fadeHeight of 6 and a highShadowScale of 0.5, a load 3 m up gives t = 0.5 and a
        // shadow at 0.75 of its resting size. A fadeHeight of 0 or less gives the high size at any
        // height.
        const float t = fadeHeight > 0 ? std::clamp(height / fadeHeight, 0.0f, 1.0f) : 1.0f;
        const float k = 1 + (highShadowScale - 1) * t;
        s->setPosition(point + normal * lift);
        s->setRotation(facing(normal));
        // Scaled from the resting size and not the present one, or the shadow would change further
        // every frame.
        s->setLocalScale({shadowRest_.x * k, shadowRest_.y, shadowRest_.z * k});
    }
}

void LoadDropGuide::showGuides(bool on) {
    for (Node* n : {line.get(), shadow.get()})
        if (n && n->activeSelf() != on) n->setActive(on);
}

// The first target that matches wins where areas overlap. The loop still runs to the end, because
// the glows of the other targets have to be switched off; a null load switches off all of them.
void LoadDropGuide::glowTargets(const Node* load) {
    overTarget = -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Node* area = targets[i].area.get();
        const bool on = load && overTarget < 0 && area && area->activeInHierarchy() &&
                        over(*area, load->position(), targets[i].margin);
        if (on) overTarget = static_cast<int>(i);
        Node* g = targets[i].glow.get();
        if (!g) continue;
        if (g->activeSelf() != on) g->setActive(on);
        // Swings 6 percent either side of the resting scale. The bound covers targets added after
        // onStart, which have no recorded scale.
        if (on && i < glowRest_.size()) g->setLocalScale(glowRest_[i] * (1 + 0.06f * std::sin(phase_)));
    }
}

} // namespace candy
