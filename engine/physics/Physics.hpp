#pragma once
// Ray casts against the collision volumes of a world.
//
//   RaycastHit hit;
//   if (Physics::raycast(world, camera->screenPointToRay(pointer), hit)) paint(hit.textureCoord);
//
// A ray finds the nearest volume in front of its origin; a volume that contains the origin is
// not hit (a camera inside a large trigger still picks what lies beyond). Mesh volumes are hit
// on the front of their triangles only.

#include "engine/camera/Camera.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"

#include <limits>

namespace candy {

class World;
class Node;
class Rigidbody;

enum class TriggerHits { Include, Ignore };

// Which volumes a ray may stop at (true: this one counts); the others it passes through.
using HitFilter = bool (*)(const Collider&);

struct RaycastHit {
    Node* node = nullptr; // the node of the volume that was hit
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the body the volume belongs to, if any
    ColliderKind kind = ColliderKind::Box;
    Vector3 point;
    Vector3 normal; // of the surface, world space, unit length
    float distance = 0;
    // Mesh volumes: the mesh's texture coordinate at the hit, interpolated over the triangle
    // (zero for other kinds and for meshes without texture coordinates).
    Vector2 textureCoord;
    int triangleIndex = -1; // mesh volumes: which triangle
};

namespace Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Nearest hit along the ray within maxDistance; false when nothing is hit.
bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             TriggerHits triggers = TriggerHits::Include, HitFilter filter = nullptr);

} // namespace Physics

} // namespace candy
