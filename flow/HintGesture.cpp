/*
 * Turns a looping phase into an eased fraction between two scene nodes, mixes their projected
 * screen points by it, and places the hint's node at the result. Both ends are projected again
 * each frame, so the hint follows moving nodes and a moving camera.
 */
#include "flow/HintGesture.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

void HintGesture::bind(ClassBuilder<HintGesture>& c) {
    c.field("from", &HintGesture::from);
    c.field("to", &HintGesture::to);
    c.field("toLift", &HintGesture::toLift);
    c.field("seconds", &HintGesture::seconds);
    c.field("hold", &HintGesture::hold);
    c.field("depth", &HintGesture::depth);
    c.field("offset", &HintGesture::offset);
    c.field("phase", &HintGesture::phase);
}

// Each showing starts the gesture again from the first node.
void HintGesture::onEnable() {
    phase = 0;
}

void HintGesture::onLateUpdate() {
    Camera* cam = Camera::main(world());
    if (!cam || !from || !to) return;
    // The lower limit on the travel time keeps the loop length above zero, as fmod and the
    // division below need.
    const float move = std::max(seconds, 0.01f), rest = std::max(hold, 0.0f), leg = move + rest;
    phase = std::fmod(phase + world().clock().deltaTime, 2 * leg);
    // 0 at the first node, 1 at the second, eased, with a short rest at each end.
    const float t = phase < leg ? phase : 2 * leg - phase;
    // Half the rest falls on each side of a turn. With 1.2 s of travel and 0.3 s of rest a leg is
    // 1.5 s; phase 2.4 is on the way back, t is 0.6, u is 0.375, and easing makes it about 0.316.
    float u = std::clamp((t - rest * 0.5f) / move, 0.0f, 1.0f);
    u = u * u * (3 - 2 * u);
    const Vector3 a = cam->worldToScreenPoint(from->position());
    const Vector3 b = cam->worldToScreenPoint(to->position() + Vector3{0, toLift, 0});
    // Mixing in screen space keeps the path straight on screen, and the fixed depth replaces the
    // depths of both nodes.
    const Vector3 screen{a.x + (b.x - a.x) * u + offset.x, a.y + (b.y - a.y) * u + offset.y, depth};
    node().setPosition(cam->screenToWorldPoint(screen));
    // A world-space canvas reads from the side its forward axis points to.
    static const Quaternion kHalfTurn = Quaternion::euler(0, 180, 0);
    node().setRotation(cam->node().rotation() * kHalfTurn);
}

} // namespace candy
