/*
 * While a request is open, each late update picks the active customer nearest the counter and
 * turns it about the vertical axis towards the main camera, by at most turnSpeed degrees a second.
 * The inputs of a turn that changed nothing are kept in still_, and an identical set ends the
 * update early.
 */
#include "story/AskerFacesCamera.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "story/DirectorLevel1.hpp"
#include "story/NPCActionsManger.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace candy {

void AskerFacesCamera::bind(ClassBuilder<AskerFacesCamera>& c) {
    c.field("ld", &AskerFacesCamera::ld);
    c.field("counter", &AskerFacesCamera::counter);
    c.field("turnSpeed", &AskerFacesCamera::turnSpeed);
}

void AskerFacesCamera::onLateUpdate() {
    Camera* cam = Camera::main(world());
    if (!ld || !counter || !cam || !ld->paused) return;
    NPCActionsManger* asker = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& actor : ld->GameActors) {
        if (!actor || !actor->node().activeInHierarchy()) continue;
        const float d = (actor->node().position() - counter->position()).sqrLength();
        if (d < best) {
            best = d;
            asker = actor.get();
        }
    }
    if (!asker || asker->isActing) return;
    Node& n = asker->node();
    TurnInputs in;
    in.camera = cam->node().position();
    in.asker = n.position();
    in.rotation = n.rotation();
    in.localRotation = n.localRotation();
    if (const Node* parent = n.parent()) {
        in.hasParent = 1;
        in.parentRotation = parent->rotation();
    }
    in.deltaTime = world().clock().deltaTime;
    in.turnSpeed = turnSpeed;
    // Two vectors, three quaternions and three single values make 6 + 12 + 3 = 21 floats. Padding
    // would hold unspecified bytes and spoil the memcmp below.
    static_assert(sizeof in == 21 * sizeof(float));
    if (stillKnown_ && std::memcmp(&in, &still_, sizeof in) == 0) return;
    stillKnown_ = false;
    const Vector3 to = in.camera - in.asker;
    // With the camera almost straight above or below, there is no horizontal direction to face.
    if (std::abs(to.x) + std::abs(to.z) < 1e-4f) return;
    const float want = std::atan2(to.x, to.z) * kRadToDeg;
    Vector3 e = n.eulerAngles();
    // The remainder lies between -180 and 180, which gives the shorter way round: from 350 to 10
    // it is 20, not -340.
    const float diff = std::remainder(want - e.y, 360.0f);
    // std::clamp needs its lower bound not above the upper one, so a negative speed counts as 0.
    const float step = std::max(turnSpeed, 0.0f) * in.deltaTime;
    e.y += std::clamp(diff, -step, step);
    n.setEulerAngles(e);
    const Quaternion now = n.localRotation();
    if (std::memcmp(&now, &in.localRotation, sizeof now) == 0) {
        still_ = in;
        stillKnown_ = true;
    }
}

} // namespace candy
