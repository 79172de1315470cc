/*
 * Works on each machine's velocity in the fixed step, before it can drive into its neighbours.
 * onStart lists the other KeepApart components; each onFixedUpdate then takes this machine's
 * ground line and theirs from footprint, lets closestPoints find the nearest pair, and corrects
 * the speed along the direction between them. The corrections gather in one local velocity that is
 * written back once at the end. A machine only ever changes its own body, so two that are both
 * driven each do their own share.
 */
#include "machines/KeepApart.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace candy {

namespace {

Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// The closest points of the segments p0-p1 and q0-q1 (on the ground plane).
void closestPoints(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ) {
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-6f && e <= 1e-6f) {
        // two points
    } else if (a <= 1e-6f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = dot(d1, r);
        if (e <= 1e-6f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-6f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

} // namespace

void KeepApart::bind(ClassBuilder<KeepApart>& c) {
    c.field("radius", &KeepApart::radius);
    c.field("length", &KeepApart::length);
    c.field("push", &KeepApart::push);
}

void KeepApart::onStart() {
    others_.clear();
    // Gathered once, so the step makes no search; whether each one still exists and is enabled is
    // asked again every step.
    for (KeepApart* k : world().findComponents<KeepApart>(true))
        if (k != this) others_.push_back(k);
}

void KeepApart::footprint(Vector3& a, Vector3& b) const {
    // The version is read before the pose (a still node keeps both).
    const std::uint64_t version = node().transformVersion();
    // Both the pose and the length must be unchanged for the stored ends to hold, as `length` can
    // be set without moving the node.
    if (version == footprintVersion_ && std::memcmp(&length, &footprintLength_, sizeof length) == 0) {
        a = footprintA_;
        b = footprintB_;
        return;
    }
    const Vector3 at = flat(node().position());
    Vector3 heading = flat(node().forward());
    const float len = heading.length();
    // Half the length goes to each side of the node, so a length of 4 reaches 2 m ahead and 2 m
    // behind. A heading that points straight up or down has no ground direction, and the footprint
    // shrinks to a circle.
    heading = len > 1e-4f ? heading * (0.5f * length / len) : Vector3();
    a = at - heading;
    b = at + heading;
    footprintVersion_ = version;
    footprintLength_ = length;
    footprintA_ = a;
    footprintB_ = b;
}

void KeepApart::onFixedUpdate() {
    // The plain pointers are looked up again whenever the hierarchy version moves on, before they
    // are used. The starting value of all ones makes the first step look them up.
    if (foundInTree_ != world().hierarchyVersion()) {
        body_ = node().getComponent<Rigidbody>();
        vehicle_ = node().getComponent<WheeledVehicle>();
        foundInTree_ = world().hierarchyVersion();
    }
    Rigidbody* body = body_;
    if (!body || body->isKinematic) return;
    if (vehicle_ && !vehicle_->canControl) return;
    Vector3 a, b;
    footprint(a, b);
    Vector3 v = body->velocity();
    const Vector3 before = v;
    for (const Ref<KeepApart>& ref : others_) {
        const KeepApart* other = ref.get();
        if (!other || !other->isActiveAndEnabled()) continue;
        Vector3 oa, ob, mine, theirs;
        other->footprint(oa, ob);
        closestPoints(a, b, oa, ob, mine, theirs);
        Vector3 away = mine - theirs;
        float d = away.length();
        const float inside = radius + other->radius - d;
        if (inside <= 0) continue;
        // Right on top of each other: out the way this machine faces away from the other's centre.
        if (d < 1e-4f) {
            away = flat(node().position() - other->node().position());
            d = away.length();
            if (d < 1e-4f) away = flat(-node().forward()), d = away.length();
        }
        // All the choices of `away` are flat, so n has no height and the vertical speed is left to
        // gravity and the wheels. The floor under d keeps the division finite when even the
        // heading gives no direction.
        const Vector3 n = away * (1 / std::max(d, 1e-4f));
        float out = dot(v, n);
        if (out < 0) v = v - n * out, out = 0; // no closer
        // Eased back out, gently: a sudden shove sideways would tip it over its wheels.
        const float want = inside * push;
        // An overlap of 0.2 m with a push of 3 wants 0.6 m/s outward; at a step of 0.02 s the
        // speed grows by at most 0.06 m/s each time. A machine already leaving faster than that is
        // not slowed.
        if (out < want) v = v + n * std::min(want - out, kEaseOut * world().clock().fixedDeltaTime);
    }
    if (!(v == before)) body->setVelocity(v);
}

} // namespace candy
