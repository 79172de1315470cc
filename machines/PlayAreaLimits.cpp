/*
 * Each physics step, bounds the horizontal velocity of this node's non-kinematic body by how far
 * it stands past an edge, leaving vertical speed alone and writing only when a component changed.
 */
#include "machines/PlayAreaLimits.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

namespace {

// The speed along one axis for a position `p` and the edges `lo` and `hi`.
float limited(float p, float v, float lo, float hi, float push) {
    // With lo = -20 and push = 4, p = -21 asks for at least 4 inwards; a body already returning
    // faster keeps its speed.
    if (p < lo) return std::max(v, (lo - p) * push);
    if (p > hi) return std::min(v, (hi - p) * push);
    return v;
}

} // namespace

void PlayAreaLimits::bind(ClassBuilder<PlayAreaLimits>& c) {
    c.field("min", &PlayAreaLimits::min);
    c.field("max", &PlayAreaLimits::max);
    c.field("push", &PlayAreaLimits::push);
}

void PlayAreaLimits::onFixedUpdate() {
    if (foundInTree_ != world().hierarchyVersion()) {
        body_ = node().getComponent<Rigidbody>();
        foundInTree_ = world().hierarchyVersion();
    }
    Rigidbody* body = body_;
    if (!body || body->isKinematic) return;
    Vector3 p = node().position();
    Vector3 v = body->velocity();
    Vector3 w{limited(p.x, v.x, min.x, max.x, push), v.y, limited(p.z, v.z, min.z, max.z, push)};
    if (!(w == v)) body->setVelocity(w);
}

} // namespace candy
