// Bullet shapes of the collision volumes, with the node's scale baked in.

#include "engine/core/Node.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsImpl.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

namespace {

// Smallest half extent or radius given to Bullet, so a zero size or a flattened node still makes a
// shape. It is applied while building; the key keeps the unclamped sizes.
constexpr float kMinSize = 1e-4f;

Vector3 absolute(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
float largest(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}
float component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

} // namespace

// The casts here rely on kind() matching the object's real class. The centre comes back without
// the node's scale applied.
Vector3 volumeCenter(const Collider& c) {
    switch (c.kind()) {
    case ColliderKind::Box:
        return static_cast<const BoxCollider&>(c).center;
    case ColliderKind::Sphere:
        return static_cast<const SphereCollider&>(c).center;
    case ColliderKind::Capsule:
        return static_cast<const CapsuleCollider&>(c).center;
    case ColliderKind::Mesh:
        break;
    }
    return {};
}

// Whatever shapes the result must go into the key, or a change to it would not lead to a rebuild.
// Boxes, spheres and capsules store final sizes, so size 1 at scale 2 equals size 2 at scale 1.
ShapeKey PhysicsImpl::shapeKeyOf(const Collider& c, bool convex) const {
    ShapeKey k;
    k.kind = c.kind();
    const Vector3 nodeScale = c.node().lossyScale();
    const Vector3 s = absolute(nodeScale);
    switch (c.kind()) {
    case ColliderKind::Box:
        k.dims = scale(s, absolute(static_cast<const BoxCollider&>(c).size)) * 0.5f;
        break;
    case ColliderKind::Sphere:
        k.dims.x = std::abs(static_cast<const SphereCollider&>(c).radius) * largest(s);
        break;
    case ColliderKind::Capsule: {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        const int axis = static_cast<int>(cap.direction);
        const float along = component(s, axis);
        // The other two axes follow by wrapping round: for Y (1) they are 2 and 0. With radius
        // 0.5, height 2 and scale (1, 3, 2), across is 2, r is 1, and the cylinder is 2 * 3 - 2 =
        // 4 long, because Bullet counts a capsule's height without its caps.
        const float across = std::max(component(s, (axis + 1) % 3), component(s, (axis + 2) % 3));
        const float r = std::abs(cap.radius) * across;
        k.dims = {r, std::max(0.0f, std::abs(cap.height) * along - 2 * r), static_cast<float>(axis)};
        break;
    }
    case ColliderKind::Mesh: {
        Mesh* mesh = static_cast<const MeshCollider&>(c).usedMesh();
        // A missing, invalid or empty mesh leaves k.mesh null, and buildShape then makes no shape.
        if (mesh && mesh->valid() && mesh->triangleCount() > 0) {
            k.mesh = mesh;
            k.meshVersion = mesh->version();
            // Keeps its signs, unlike the sizes above, because mirroring matters for triangles.
            k.scale = nodeScale;
            k.hull = convex;
        }
        break;
    }
    }
    return k;
}

void PhysicsImpl::buildShape(ColliderProxy& p, const ShapeKey& key) {
    // The old shape goes first: a triangle shape points to the array, which in turn points into
    // the vertices and triangles cleared below.
    p.shape.reset();
    p.triangleArray.reset();
    p.vertices.clear();
    p.triangles.clear();
    p.uv.clear();
    p.key = key;
    // Stays false if the mesh case returns early; the key is stored even so.
    p.hasShape = false;
    switch (key.kind) {
    case ColliderKind::Box: {
        Vector3 h{std::max(key.dims.x, kMinSize), std::max(key.dims.y, kMinSize),
                  std::max(key.dims.z, kMinSize)};
        p.shape = std::make_unique<btBoxShape>(toBt(h));
        break;
    }
    case ColliderKind::Sphere:
        p.shape = std::make_unique<btSphereShape>(std::max(key.dims.x, kMinSize));
        break;
    case ColliderKind::Capsule: {
        const float r = std::max(key.dims.x, kMinSize);
        const float length = key.dims.y;
        const int axis = static_cast<int>(key.dims.z);
        if (axis == 0)
            p.shape = std::make_unique<btCapsuleShapeX>(r, length);
        else if (axis == 2)
            p.shape = std::make_unique<btCapsuleShapeZ>(r, length);
        else
            p.shape = std::make_unique<btCapsuleShape>(r, length);
        break;
    }
    case ColliderKind::Mesh: {
        if (!key.mesh) return;
        const Mesh& m = *key.mesh;
        p.vertices.reserve(m.vertices.size());
        for (Vector3 v : m.vertices)
            p.vertices.push_back(scale(v, key.scale));
        // A copy, since the winding may be changed below. One or three negative scale factors
        // mirror the mesh, as (-1, 1, 1) does; two, as in (-1, -1, 1), amount to a rotation and
        // leave the order alone.
        p.triangles = m.triangles;
        // A mirroring scale turns the triangles over; wind them back so the front stays in front.
        if (key.scale.x * key.scale.y * key.scale.z < 0)
            for (size_t i = 0; i + 2 < p.triangles.size(); i += 3)
                std::swap(p.triangles[i + 1], p.triangles[i + 2]);
        p.uv = m.uv;
        static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertices are handed to Bullet as they are");
        if (key.hull) {
            auto hull = std::make_unique<btConvexHullShape>(
                &p.vertices[0].x, static_cast<int>(p.vertices.size()), static_cast<int>(sizeof(Vector3)));
            hull->optimizeConvexHull();
            // Thinner than Bullet's default margin of 0.04, so the hull is padded less.
            hull->setMargin(0.01f);
            p.shape = std::move(hull);
        } else {
            // Bullet keeps these pointers and copies nothing, so vertices and triangles must not
            // be resized while the shape lives.
            p.triangleArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(p.triangles.size() / 3), p.triangles.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(p.vertices.size()), &p.vertices[0].x,
                static_cast<int>(sizeof(Vector3)));
            p.shape = std::make_unique<btBvhTriangleMeshShape>(p.triangleArray.get(), true);
        }
        break;
    }
    }
    p.hasShape = true;
}

} // namespace candy
