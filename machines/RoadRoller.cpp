/*
 * Passes a wheel's turn to the drum through a middle node, once per physics step. The drum blends
 * towards the rotation the middle node had before this step, because that is read before the node
 * is changed. Nothing moves unless all three nodes are set.
 */
#include "machines/RoadRoller.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

namespace candy {

namespace {

// Normalised linear blend along the shorter way round (q and -q are the same rotation).
Quaternion blend(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = dot < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                 a.w + (s * b.w - a.w) * t};
    return q.normalized();
}

} // namespace

void RoadRoller::bind(ClassBuilder<RoadRoller>& c) {
    c.field("wheel", &RoadRoller::wheel);
    c.field("roller", &RoadRoller::roller);
    c.field("other", &RoadRoller::other);
    c.check([](const RoadRoller& r) {
        return missingJoints(
            {{"wheel", bool(r.wheel)}, {"roller", bool(r.roller)}, {"other", bool(r.other)}});
    });
}

void RoadRoller::onFixedUpdate() {
    if (!wheel || !roller || !other) return;
    Quaternion follow = other->rotation();
    // The step time is the blend fraction: at 0.02 s the drum closes about 2% of the gap each
    // step.
    roller->setRotation(blend(roller->rotation(), follow, world().clock().fixedDeltaTime));
    Quaternion w = wheel->rotation();
    other->setRotation(Quaternion{0, w.y, 0, follow.w}.normalized());
}

} // namespace candy
