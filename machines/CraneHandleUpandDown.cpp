/*
 * Turns the "Rope" axis into a change of the rope's Y scale each frame and moves the hook block by
 * the matching distance.
 */
#include "machines/CraneHandleUpandDown.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void CraneHandleUpandDown::bind(ClassBuilder<CraneHandleUpandDown>& c) {
    c.field("speed", &CraneHandleUpandDown::speed);
    c.field("highPoint", &CraneHandleUpandDown::highPoint);
    c.field("lowPoint", &CraneHandleUpandDown::lowPoint);
    c.field("craneHandle", &CraneHandleUpandDown::craneHandle);
}

void CraneHandleUpandDown::onStart() {
    logLine("initials : " + toString(node().rotation()));
}

void CraneHandleUpandDown::onUpdate() {
    float r = world().input().axis("Rope");
    if (!(r > 0.5f) && !(r < -0.5f)) return;
    Node& rope = node();
    Vector3 s = rope.localScale();
    // Scale grows downward, so `highPoint` is the smaller number. The limit is tested before the
    // step, so the last step may pass it slightly; from there only the opposite direction moves.
    if (r < 0 && s.y < highPoint) return;
    if (r > 0 && s.y > lowPoint) return;
    float change = r * speed * world().clock().deltaTime;
    s.y += change;
    rope.setLocalScale(s);
    logLine(toString(s));
    if (Node* hook = craneHandle.get()) {
        Vector3 h = hook->localPosition();
        // Paying out 0.005 of scale lowers the hook by 0.075. Its Z is taken from the rope on each
        // move.
        hook->setLocalPosition({h.x, h.y + change * kHookTravel, rope.localPosition().z});
    }
}

} // namespace candy
