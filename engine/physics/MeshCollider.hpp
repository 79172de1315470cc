#pragma once
// A collision volume made of a mesh's triangles, scaled with its node. Ray hits on it report
// the texture coordinate under the hit (what the box painting needs).
//
// Static, a mesh volume collides with its triangles. On a rigid body, or as a trigger, it
// collides as the convex hull of its vertices (triangle soups have no inside, so they can
// neither be simulated as solids nor contain anything); ray hits still use the triangles.

#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"

namespace candy {

class MeshCollider : public Collider {
  public:
    // The mesh to use; when none is set, the mesh shown on the same node (see MeshSource).
    Ref<Mesh> mesh;

    ColliderKind kind() const override { return ColliderKind::Mesh; }
    static void bind(ClassBuilder<MeshCollider>& c);
    // The mesh in use now, or null.
    Mesh* usedMesh() const;
};

} // namespace candy
