#pragma once
// Pointer on 3D volumes: a press whose ray from the main camera hits a volume sends onMouseDown
// to that volume's side (its node's behaviours, and its rigid body's node's where that differs).
// Triggers count when something on their side listens to the pointer; the ray passes through
// the others (a drop zone in front of the customers) to what lies behind. Every later frame while the pointer
// is held, onMouseDrag to the same side; on release, onMouseUp to it, wherever the pointer is then. A press
// that the user interface took (Input::pointerOverUi) is left alone.
//
// Created together with the physics world; it runs in the frame's pointer-event phase.

#include "engine/core/Node.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace candy {

class Collider;

class PointerPicking : public WorldService {
  public:
    explicit PointerPicking(World& world) : world_(world) {}
    void pointerEvents() override;
    // The volume being pressed, or null.
    Collider* pressed() const;

  private:
    World& world_;
    Ref<Collider> pressed_;
    Ref<Node> targets_[2]; // the pressed volume's node, and its body's node where that differs
};

} // namespace candy
