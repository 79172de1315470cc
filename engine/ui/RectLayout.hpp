#pragma once
// The rect of a user-interface node inside its parent's rect.
//
// Coordinates are y DOWN (see UiLayout.hpp): anchorMin and anchorMax are fractions of the
// parent's rect measured from its top-left corner ((0, 0) top-left, (1, 1) bottom-right); pivot
// is the fraction of the node's own rect that its position refers to ((0.5, 0.5) the centre);
// anchoredPosition is the pivot's offset from the anchor reference point, in canvas units, a
// positive y moving down; sizeDelta is the size beyond the span of the anchors (the size itself
// when both anchors are equal).
//
// The node's local position is kept in step: it is the anchor reference point (relative to the
// parent's pivot) plus anchoredPosition. Moving the node (setPosition, setLocalPosition) moves the
// anchored position with it, and a change of screen size keeps the anchored position, so the
// node stays at its anchors. The node's local rotation and scale apply about its pivot; a
// position in the scene file's transform is replaced by the anchored position.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Rect.hpp"

#include <array>

namespace candy {

template <class T> class ClassBuilder;
class Canvas;

class RectLayout : public Behaviour {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    static void bind(ClassBuilder<RectLayout>& c);

    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);
    // Size of the node's rect in canvas units.
    Vector2 size() const;
    // The node's rect relative to its pivot, in its own units.
    Rect localRect() const;
    // Where the anchors put the pivot before the anchored offset, relative to the parent's pivot.
    Vector2 anchorReference() const;

    // Screen-space canvases: the bounds of the node's rect in screen pixels (top-left origin,
    // y down) and its corners (top-left, top-right, bottom-right, bottom-left) as drawn, with
    // rotation and scale. Empty when the node is on no screen-space canvas.
    Rect screenRect() const;
    std::array<Vector2, 4> screenCorners() const;
    bool containsScreenPoint(Vector2 screen) const;
    // The corners (same order) in the world for a world-space canvas; in screen pixels, z = 0,
    // for a screen-space one.
    std::array<Vector3, 4> worldCorners() const;

    // Writes the laid-out local position into the node (the event system does this at the start
    // of a frame in which its canvas's layout changed, and the layout itself whenever the node is
    // shown).
    void sync();

    // The same measures for a parent rect already known (walks over a whole canvas).
    Vector2 sizeIn(const Rect& parentRect) const;
    Vector2 anchorReferenceIn(const Rect& parentRect) const;
    Vector2 anchoredPositionIn(const Rect& parentRect) const;
    Rect rectIn(const Rect& parentRect) const;
    // sync() for a node that is not a root canvas, under a parent rect already known.
    void syncIn(const Rect& parentRect);

    void onEnable() override { sync(); }

  private:
    Vector2 anchored_;
    Vector2 written_; // the local position last written, to notice moves made by others
    bool synced_ = false;
};

} // namespace candy
