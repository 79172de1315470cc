#pragma once
// Look-ups for the play-script runner and tests: where a user-interface node is on screen, and
// what the pointer would hit.
//
// Tapping a node from a script: take the centre of uiScreenRect, then
//   input.setPointer(centre, true);  step a frame  (pointer down, and enter)
//   input.setPointer(centre, false); step a frame  (pointer up and click)
// The press shows in the frame after setPointer; the click needs the release in a later frame.

#include "engine/core/Math.hpp"
#include "engine/core/Rect.hpp"

namespace candy {

class Node;
class World;

// The node's rect in screen pixels (top-left origin, y down); false when the node has no
// RectLayout or is not on a screen-space canvas.
bool uiScreenRect(const Node& node, Rect& out);

// The topmost raycast target under the screen point, as the pointer would hit it; null if none.
Node* uiHitTest(World& world, Vector2 screenPoint);

} // namespace candy
