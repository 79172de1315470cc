#pragma once
// Layout math shared by the user-interface components, the event system and the renderer.
//
// Layout space: every canvas lays its nodes out in canvas units with x to the right and y DOWN,
// origin at the canvas rect's top-left corner (for a screen-space canvas, the top-left corner of
// the screen). A screen-space canvas maps canvas units to screen pixels by its scale factor, so
// its output is screen pixels, top-left origin, y down, as the pointer reports them. A
// world-space canvas's output is the plane of its node (x right, y up), turned into world points
// by the node's transform.

#include "engine/core/Math.hpp"
#include "engine/core/Rect.hpp"

#include <array>

namespace candy {

class Canvas;
class Node;
class RectLayout;

// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after `o`.
    Affine2 operator*(const Affine2& o) const;
    // False when the map flattens the plane (a zero scale).
    bool inverse(Affine2& out) const;
    static Affine2 translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// The outermost canvas on the node or above it; null when the node is on no canvas.
Canvas* uiRootCanvas(const Node& node);

// The node's own rect, relative to its pivot, in its own units. Root canvases give the canvas
// rect; nodes without a RectLayout have an empty rect at their origin.
Rect uiLocalRect(const Node& node);

// The node's placement in its parent's layout space: laid-out position, then rotation and scale.
Affine2 uiLocalTransform(const Node& node);

// The same for a node that is not a root canvas, with its RectLayout (or null) and its parent's
// rect already known (walks over a whole canvas).
Affine2 uiPlacementIn(const Node& node, const RectLayout* layout, const Rect& parentRect);

// From the node's own units to its root canvas's output (screen pixels, or the world canvas's
// plane); false when the node is on no canvas.
bool uiOutputTransform(const Node& node, Affine2& out);

// Maps a point of a root canvas's output to the world (identity, z = 0, for screen space).
Vector3 uiOutputToWorld(const Canvas& root, Vector2 output);

// The map from a root canvas's layout space to its output, and the canvas's own rect (its
// RectLayout, or null, gives a world-space canvas's pivot).
Affine2 uiRootOutput(const Canvas& root);
Rect uiRootRect(const Canvas& root, const RectLayout* ownLayout);

} // namespace candy
