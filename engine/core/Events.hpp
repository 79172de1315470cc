#pragma once
// Data that the engine hands to behaviour handlers when something happens to their node.

#include "engine/core/Math.hpp"

namespace candy {

class Node;
class Collider;

struct Collision {
    Node* other = nullptr;             // the node of the other body (its rigid body's node if it has one)
    Collider* otherCollider = nullptr; // the other collision volume
    Vector3 point;                     // first contact point, world space
    Vector3 normal;                    // contact normal pointing towards this body
    Vector3 relativeVelocity;
};

// A pointer event of the user-interface layer (screen pixels, y down from the top-left corner).
struct PointerEvent {
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Node* pressed = nullptr; // node that received the press
    Node* dragged = nullptr; // node being dragged, for drop events
    bool used = false;
};

// Which handlers a behaviour class overrides. Update passes and event routing only visit
// behaviours that have the handler, so idle components cost nothing per frame.
enum HandlerBits : unsigned {
    kHandlesUpdate = 1u << 0,
    kHandlesFixedUpdate = 1u << 1,
    kHandlesLateUpdate = 1u << 2,
    kHandlesPointerDown = 1u << 3,
    kHandlesPointerUp = 1u << 4,
    kHandlesPointerClick = 1u << 5,
    kHandlesPointerEnter = 1u << 6,
    kHandlesPointerExit = 1u << 7,
    kHandlesBeginDrag = 1u << 8,
    kHandlesDrag = 1u << 9,
    kHandlesEndDrag = 1u << 10,
    kHandlesDrop = 1u << 11,
    kHandlesMouseDown = 1u << 12,
    kHandlesMouseDrag = 1u << 13,
    kHandlesMouseUp = 1u << 14,
    kHandlesAll = ~0u,
};

} // namespace candy
