/*
 * Runs in two phases on one timer: following the target, then easing back to the pose saved at the
 * start. The follow phase records its latest pose every frame, and the glide starts from that
 * record. Once home_ is set the component no longer moves its node.
 */
#include "flow/IntroCamera.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

void IntroCamera::bind(ClassBuilder<IntroCamera>& c) {
    c.field("target", &IntroCamera::target);
    c.field("offset", &IntroCamera::offset);
    c.field("lookHeight", &IntroCamera::lookHeight);
    c.field("seconds", &IntroCamera::seconds);
    c.field("blend", &IntroCamera::blend);
    c.field("smoothing", &IntroCamera::smoothing);
    c.field("elapsed", &IntroCamera::elapsed);
}

// The home pose must be saved before the node is moved to the target. Without a target, home_ is
// set at once and the camera stays put.
void IntroCamera::onStart() {
    homePosition_ = node().position();
    homeRotation_ = node().rotation();
    elapsed = 0;
    home_ = !target;
    if (!home_) {
        Vector3 look = target->position() + Vector3{0, lookHeight, 0};
        node().setPosition(target->position() + offset);
        node().setRotation(Quaternion::lookRotation(look - node().position()));
    }
    fromPosition_ = node().position();
    fromRotation_ = node().rotation();
}

void IntroCamera::onLateUpdate() {
    if (home_) return;
    const float dt = world().clock().deltaTime;
    elapsed += dt;
    if (elapsed < seconds && target) {
        const Vector3 look = target->position() + Vector3{0, lookHeight, 0};
        // Exponential smoothing gives the same catch-up whatever the frame rate: at smoothing 3
        // and a frame of 1/60 s, k is about 0.049.
        const float k = 1 - std::exp(-std::max(smoothing, 0.0f) * dt);
        node().setPosition(lerp(node().position(), target->position() + offset, k));
        node().setRotation(Quaternion::lookRotation(look - node().position()));
        fromPosition_ = node().position();
        fromRotation_ = node().rotation();
        return;
    }
    // If the target vanishes early, the clamp holds u at 0, so the camera keeps its last pose
    // until the follow time is over. With a blend of 3 s, 0.75 s into the glide u is 0.25, eased
    // to about 0.156. A blend of zero or less jumps home.
    float u = blend > 0 ? std::clamp((elapsed - seconds) / blend, 0.0f, 1.0f) : 1.0f;
    u = u * u * (3 - 2 * u);
    node().setPosition(lerp(fromPosition_, homePosition_, u));
    node().setRotation(slerp(fromRotation_, homeRotation_, u));
    home_ = u >= 1;
}

} // namespace candy
