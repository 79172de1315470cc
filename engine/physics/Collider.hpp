#pragma once
// Collision volumes. A volume takes part in physics while it is enabled and its node is active
// in the scene: it belongs to the nearest rigid body on its node or a parent (and moves with
// it), or, without one, it is static and follows its node before each physics step.
//
// A trigger volume does not push anything; it reports what enters, stays in and leaves it.
// A pointer-only volume is there for the pointer alone: picks from the camera find it (as they
// find triggers), and nothing else does: it pushes nothing, reports nothing and no wheel rests on
// it, so a machine's parts can answer a touch without changing how the machine moves.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>

namespace candy {

template <class T> class ClassBuilder;
class Rigidbody;
struct ColliderProxy;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
  public:
    bool isTrigger = false;
    bool pointerOnly = false;

    ~Collider() override;
    static void bind(ClassBuilder<Collider>& c);

    virtual ColliderKind kind() const = 0;
    // The rigid body this volume belongs to, or null while it is static.
    Rigidbody* attachedRigidbody() const;
    // Order in which volumes first took part in physics; events and ties go by it.
    std::uint64_t physicsOrder() const { return order_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsImpl;
    ColliderProxy* proxy_ = nullptr;
    std::uint64_t order_ = 0;
};

enum class CapsuleDirection { X, Y, Z };

// A box of `size`, centred on `center` in the node's space; scaled with the node.
class BoxCollider : public Collider {
  public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    ColliderKind kind() const override { return ColliderKind::Box; }
    static void bind(ClassBuilder<BoxCollider>& c);
};

// A sphere; a non-uniform node scale uses its largest component.
class SphereCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;
    ColliderKind kind() const override { return ColliderKind::Sphere; }
    static void bind(ClassBuilder<SphereCollider>& c);
};

// A capsule along one of the node's axes; `height` runs from the tip of one cap to the other
// (a height below 2 x radius makes it a sphere).
class CapsuleCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    CapsuleDirection direction = CapsuleDirection::Y;
    ColliderKind kind() const override { return ColliderKind::Capsule; }
    static void bind(ClassBuilder<CapsuleCollider>& c);
};

} // namespace candy
