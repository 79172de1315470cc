#include "engine/ui/UiEventSystem.hpp"

#include "engine/core/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiLayout.hpp"

#include <algorithm>

namespace candy {

namespace {

constexpr unsigned kDragBits = kHandlesBeginDrag | kHandlesDrag | kHandlesEndDrag;

bool handles(const Behaviour& b, unsigned bits) {
    return (b.handlerMask() & bits) && b.isActiveAndEnabled();
}

// The nearest node from `from` upwards with a live behaviour that has one of the handlers.
Node* findHandler(Node* from, unsigned bits) {
    for (Node* n = from; n; n = n->parent())
        for (auto& comp : n->components())
            if (handles(*comp, bits)) return n;
    return nullptr;
}

// Calls the handler on every live behaviour of the node that has it. Handlers may add, remove
// or hide components, so the targets are taken first and checked again before each call.
void send(Node* node, unsigned bit, void (Behaviour::*handler)(PointerEvent&), PointerEvent& ev) {
    if (!node) return;
    std::vector<Ref<Behaviour>> targets;
    for (auto& comp : node->components())
        if (handles(*comp, bit)) targets.emplace_back(comp.get());
    for (auto& t : targets)
        if (Behaviour* b = t.get(); b && handles(*b, bit)) (b->*handler)(ev);
}

bool isTarget(const UiCanvasLayout& c, const UiLaidOut& n) {
    for (std::uint32_t i = 0; i < n.graphicCount; ++i)
        if (c.graphics[n.firstGraphic + i]->isRaycastable()) return true;
    return false;
}

} // namespace

void UiEventSystem::addCanvas(Canvas* canvas) {
    layout_.addCanvas(canvas);
}

std::vector<Canvas*> UiEventSystem::canvasesInOrder() const {
    std::vector<Canvas*> out;
    for (auto& r : layout_.canvases())
        if (Canvas* c = r.get(); c && c->isRootCanvas()) out.push_back(c);
    std::sort(out.begin(), out.end(), UiLayoutCache::drawsBefore);
    return out;
}

Node* UiEventSystem::hitTest(Vector2 screen) const {
    ++hitTests_;
    const auto& canvases = layout_.current();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const UiCanvasLayout& c = **it;
        // A root canvas is shown when it is active and enabled.
        if (!c.canvas->isScreenSpace() || !c.canvas->isActiveAndEnabled()) continue;
        for (auto n = c.nodes.rbegin(); n != c.nodes.rend(); ++n) // later is on top
            if (n->shown && n->blocksRaycasts && n->invertible && isTarget(c, *n) &&
                n->rect.contains(n->fromOutput.apply(screen)))
                return n->node;
    }
    return nullptr;
}

Node* UiEventSystem::pointerHit() {
    const Vector2 pos = world_.input().pointerPosition();
    layout_.current();
    if (!lastHitValid_ || !(pos == lastHitAt_) || layout_.epoch() != lastHitEpoch_) {
        lastHit_ = Ref<Node>(hitTest(pos));
        lastHitAt_ = pos;
        lastHitEpoch_ = layout_.epoch();
        lastHitValid_ = true;
    }
    return lastHit_.get();
}

void UiEventSystem::beginFrame() {
    Input& in = world_.input();
    in.setPointerOverUi(pointerHit() != nullptr || (pressing_ && pressOnUi_));
}

void UiEventSystem::updateHover(Node* hit, PointerEvent& ev) {
    // Handlers may change the tree, so both lists are kept as handles (in members, so that their
    // room is kept from frame to frame).
    std::vector<Ref<Node>>& now = hoverScratch_;
    now.clear();
    for (Node* n = hit; n && n->parent(); n = n->parent())
        now.emplace_back(n);
    if (now == hovered_) return; // nothing entered or left
    auto contains = [](const std::vector<Ref<Node>>& list, const Node* n) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<Node>& r) { return r.get() == n; });
    };
    std::vector<Ref<Node>>& before = hoverBefore_;
    before.swap(hovered_);
    hovered_ = now;
    for (auto& r : before)
        if (Node* n = r.get(); n && !contains(now, n))
            send(n, kHandlesPointerExit, &Behaviour::onPointerExit, ev);
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (Node* n = it->get(); n && !contains(before, n))
            send(n, kHandlesPointerEnter, &Behaviour::onPointerEnter, ev);
}

void UiEventSystem::endPress() {
    pressing_ = pressOnUi_ = dragging_ = eligibleForClick_ = false;
    pressNode_.reset();
    upNode_.reset();
    clickNode_.reset();
    dragNode_.reset();
}

void UiEventSystem::pointerEvents() {
    Input& in = world_.input();
    const Vector2 pos = in.pointerPosition();
    // A handle: a handler may destroy what was hit before the later events look at it. A pointer
    // that neither moved, pressed nor released, over a tree that did not change since the start
    // of the frame, hits what it hit then (values that change between are seen next frame).
    const bool still = lastHitValid_ && pos == lastHitAt_ && !in.pointerPressedThisFrame() &&
                       !in.pointerReleasedThisFrame() && layout_.treeUnchanged();
    const Ref<Node> hit(still ? lastHit_.get() : pointerHit());

    PointerEvent ev;
    ev.position = pos;
    ev.delta = pos - lastPosition_;
    ev.pressPosition = pressPosition_;
    updateHover(hit.get(), ev);

    if (in.pointerPressedThisFrame()) {
        endPress();
        pressing_ = true;
        pressOnUi_ = hit.get() != nullptr;
        eligibleForClick_ = true;
        pressPosition_ = ev.pressPosition = pos;
        Node* down = findHandler(hit.get(), kHandlesPointerDown);
        clickNode_ = findHandler(hit.get(), kHandlesPointerClick);
        pressNode_ = down ? down : clickNode_.get();
        upNode_ = findHandler(hit.get(), kHandlesPointerUp);
        dragNode_ = findHandler(hit.get(), kDragBits);
        ev.pressed = pressNode_.get();
        send(down, kHandlesPointerDown, &Behaviour::onPointerDown, ev);
    }
    ev.pressed = pressNode_.get();

    if (pressing_ && in.pointerHeld() && dragNode_) {
        ev.dragged = dragNode_.get();
        if (!dragging_ && (pos - pressPosition_).length() > dragThreshold) {
            dragging_ = true;
            // A drag taken by another node than the pressed one ends the press there.
            if (dragNode_.get() != pressNode_.get()) {
                send(upNode_.get(), kHandlesPointerUp, &Behaviour::onPointerUp, ev);
                upNode_.reset();
                pressNode_.reset();
                eligibleForClick_ = false;
                ev.pressed = nullptr;
            }
            send(dragNode_.get(), kHandlesBeginDrag, &Behaviour::onBeginDrag, ev);
            send(dragNode_.get(), kHandlesDrag, &Behaviour::onDrag, ev);
        } else if (dragging_ && !(pos == lastPosition_)) {
            send(dragNode_.get(), kHandlesDrag, &Behaviour::onDrag, ev);
        }
    }

    if (pressing_ && in.pointerReleasedThisFrame()) {
        ev.dragged = dragging_ ? dragNode_.get() : nullptr;
        send(upNode_.get(), kHandlesPointerUp, &Behaviour::onPointerUp, ev);
        if (eligibleForClick_ && clickNode_ &&
            findHandler(hit.get(), kHandlesPointerClick) == clickNode_.get())
            send(clickNode_.get(), kHandlesPointerClick, &Behaviour::onPointerClick, ev);
        if (dragging_ && dragNode_) {
            send(findHandler(hit.get(), kHandlesDrop), kHandlesDrop, &Behaviour::onDrop, ev);
            send(dragNode_.get(), kHandlesEndDrag, &Behaviour::onEndDrag, ev);
        }
        endPress();
    }

    lastPosition_ = pos;
    in.setPointerOverUi(hit.get() != nullptr || (pressing_ && pressOnUi_));
}

} // namespace candy
