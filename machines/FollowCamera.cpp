/*
 * Places the camera from the target's position, heading and offset: fully at the start, then by an
 * eased share in each late update. `Follow` only swaps the target and offset, so the camera glides
 * to the new machine through the same easing.
 */
#include "machines/FollowCamera.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <cmath>
#include <string>

namespace candy {

void FollowCamera::bind(ClassBuilder<FollowCamera>& c) {
    c.field("target", &FollowCamera::target);
    c.field("targets", &FollowCamera::targets);
    c.field("offset", &FollowCamera::offset);
    c.field("offsets", &FollowCamera::offsets);
    c.field("lookHeight", &FollowCamera::lookHeight);
    c.field("smoothing", &FollowCamera::smoothing);
    c.op("Follow", &FollowCamera::Follow, {"index"});
}

void FollowCamera::Follow(int index) {
    if (index < 0 || index >= static_cast<int>(targets.size())) {
        world().log().error("FollowCamera: there is no target " + std::to_string(index));
        return;
    }
    target = targets[static_cast<size_t>(index)];
    // A target without an offset of its own keeps the one in use, which may come from the machine
    // chased before.
    if (index < static_cast<int>(offsets.size())) offset = offsets[static_cast<size_t>(index)];
}

float FollowCamera::heading(const Node& n) {
    Vector3 f = n.forward();
    // Forward is used while its horizontal part is longer than 0.1; nearer the vertical its
    // direction becomes unreliable. Forward along +x gives 90 degrees.
    if (f.x * f.x + f.z * f.z > 0.01f) return std::atan2(f.x, f.z) * kRadToDeg;
    Vector3 r = n.right(); // nose straight up or down: the side still tells the heading
    return std::atan2(-r.z, r.x) * kRadToDeg;
}

void FollowCamera::onStart() {
    place(1);
}

void FollowCamera::onLateUpdate() {
    float dt = world().clock().deltaTime;
    // Exponential easing covers the same share per second at any frame rate: smoothing 3 at 60
    // frames per second closes about 5% of the gap each frame.
    place(smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1);
}

void FollowCamera::place(float t) {
    Node* n = target.get();
    if (!n || !n->activeInHierarchy()) return;
    Vector3 at = n->position();
    Quaternion yaw = Quaternion::euler({0, heading(*n), 0});
    Vector3 want = at + yaw * offset;
    Vector3 p = lerp(node().position(), want, t);
    node().setPosition(p);
    // Aims from the eased position, not the wanted one, so the target stays centred while the
    // camera lags.
    Vector3 look = at + Vector3::up() * lookHeight - p;
    if (look.sqrLength() > 1e-6f) node().setRotation(Quaternion::lookRotation(look));
}

} // namespace candy
