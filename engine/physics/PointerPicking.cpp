/*
 * Turns a press, hold and release of the pointer into mouse callbacks on the behaviours of one
 * picked volume. Only the press casts a ray; it stores the nodes that were hit, and later frames
 * send to those without looking where the pointer is. The stored state is emptied at each new
 * press and after a release.
 */
#include "engine/physics/PointerPicking.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace candy {

namespace {

constexpr unsigned kMouseHandlers = kHandlesMouseDown | kHandlesMouseDrag | kHandlesMouseUp;

bool listens(const Node& n) {
    for (auto& c : n.components())
        if (c->handlerMask() & kMouseHandlers) return true;
    return false;
}

// A press stops at solid and pointer-only volumes, and at triggers whose side listens to the
// pointer; it passes through the others (a drop zone, a goal) to what lies behind them.
bool takesPress(const Collider& c) {
    // Solid volumes stop the ray whether or not anything listens, so a wall shields what is behind
    // it.
    if (!c.isTrigger) return true;
    if (listens(c.node())) return true;
    const Rigidbody* rb = c.attachedRigidbody();
    return rb && &rb->node() != &c.node() && listens(rb->node());
}

// Receivers are gathered before the first call, so a handler that adds or removes components
// cannot upset the loop over them. Each is looked up again just before its call, which skips one
// that an earlier handler destroyed or disabled.
template <class F> void send(const Ref<Node> (&targets)[2], unsigned handler, F&& call) {
    std::vector<Ref<Behaviour>> receivers;
    for (const Ref<Node>& t : targets)
        if (Node* n = t.get())
            for (auto& c : n->components())
                if (c->handlerMask() & handler) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) call(*b);
}

} // namespace

Collider* PointerPicking::pressed() const {
    return pressed_.get();
}

void PointerPicking::pointerEvents() {
    Input& input = world_.input();
    if (input.pointerPressedThisFrame()) {
        // Emptied before the early returns, so a press on the user interface or on nothing leaves
        // no target for the drags and release that follow.
        pressed_.reset();
        targets_[0].reset();
        targets_[1].reset();
        if (input.pointerOverUi()) return;
        Camera* cam = Camera::main(world_);
        RaycastHit hit;
        if (!cam || !Physics::raycast(world_, cam->screenPointToRay(input.pointerPosition()), hit,
                                      Physics::kInfinity, TriggerHits::Include, takesPress))
            return;
        pressed_ = hit.collider;
        targets_[0] = hit.node;
        // Left empty when the body sits on the volume's own node; its behaviours would otherwise
        // hear every event twice.
        if (hit.rigidbody && &hit.rigidbody->node() != hit.node) targets_[1] = &hit.rigidbody->node();
        send(targets_, kHandlesMouseDown, [](Behaviour& b) { b.onMouseDown(); });
        return;
    }
    if (!targets_[0] && !targets_[1]) return;
    if (input.pointerReleasedThisFrame()) {
        // Sent before the reset, so pressed() can still name the volume inside onMouseUp.
        send(targets_, kHandlesMouseUp, [](Behaviour& b) { b.onMouseUp(); });
        pressed_.reset();
        targets_[0].reset();
        targets_[1].reset();
    } else if (input.pointerHeld()) {
        send(targets_, kHandlesMouseDrag, [](Behaviour& b) { b.onMouseDrag(); });
    }
}

} // namespace candy
