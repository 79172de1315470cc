#pragma once
// Routes the pointer to the user interface, once a frame in the pointer-events phase.
//
// The pointer hits the topmost raycast target under it among the shown screen-space canvases
// (higher sortingOrder first, then later in the hierarchy first). A graphic that is not a raycast
// target, or sits below a canvas group with blocksRaycasts false, lets the hit through.
//
// Each event goes to the nearest node from the hit upwards that has an active, enabled behaviour
// overriding its handler (Behaviour::handlerMask), and to every such behaviour on that node:
// - pointer down at the press; pointer up, at the release, to the up handler found at the press;
// - click at the release when the click handler under the pointer is the one found at the press;
// - enter / exit as the hit and its ancestors change (exits first, deepest first);
// - begin-drag once the held pointer has moved more than dragThreshold pixels from the press,
//   to the drag handler found at the press (when that is not the press handler, the press ends
//   there: pointer up, no click); drag each frame the pointer moves; at the release, drop to the
//   drop handler under the pointer, then end-drag.
//
// It also tells Input whether the pointer is over the user interface (a hit under it, or a press
// that began on one and is still held), so 3D picking can leave such touches alone. The flag is
// set at the start of the frame and again in the pointer-events phase.
//
// The layout is kept (UiLayoutCache) and brought up to date at the start of the frame. The pointer
// is hit-tested again only when it moved, pressed or released, or the layout changed since the
// last test: a frame in which neither happened tests nothing.

#include "engine/core/Events.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/UiLayoutCache.hpp"

#include <vector>

namespace candy {

class Canvas;

class UiEventSystem : public WorldService {
  public:
    explicit UiEventSystem(World& world) : world_(world), layout_(world) {}

    float dragThreshold = 10; // screen pixels

    void addCanvas(Canvas* canvas);
    // Root canvases that exist, in drawing order (back to front).
    std::vector<Canvas*> canvasesInOrder() const;
    // The shown ones' layouts, current, in drawing order.
    const std::vector<UiCanvasLayout*>& layouts() const { return layout_.current(); }
    // The topmost raycast target under a screen point, or null.
    Node* hitTest(Vector2 screen) const;
    // Canvases laid out and pointer hit tests made so far (for tests of the caching rules).
    std::uint64_t layoutCount() const { return layout_.layouts(); }
    std::uint64_t hitTestCount() const { return hitTests_; }

    // The node that received the press now held, if any; the node being dragged, if any.
    Node* pressedNode() const { return pressNode_.get(); }
    Node* draggedNode() const { return dragging_ ? dragNode_.get() : nullptr; }

    void beginFrame() override;
    void pointerEvents() override;

  private:
    void updateHover(Node* hit, PointerEvent& ev);
    void endPress();
    // The hit under the pointer now, tested again only when the pointer or the layout changed.
    Node* pointerHit();

    World& world_;
    mutable UiLayoutCache layout_;
    std::vector<Ref<Node>> hovered_; // the hit and its ancestors, deepest first
    std::vector<Ref<Node>> hoverScratch_, hoverBefore_;
    Ref<Node> lastHit_;
    Vector2 lastHitAt_;
    std::uint64_t lastHitEpoch_ = 0;
    bool lastHitValid_ = false;
    mutable std::uint64_t hitTests_ = 0;
    bool pressing_ = false;
    bool pressOnUi_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Ref<Node> pressNode_, upNode_, clickNode_, dragNode_;
    Vector2 pressPosition_, lastPosition_;
};

} // namespace candy
