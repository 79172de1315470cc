/*
 * Picks the mesh that a mesh volume collides with: its own if set, otherwise the one from a mesh
 * source on its node.
 */
#include "engine/physics/MeshCollider.hpp"

#include "engine/core/Node.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void MeshCollider::bind(ClassBuilder<MeshCollider>& c) {
    c.inherits<Collider>();
    c.field("mesh", &MeshCollider::mesh);
}

Mesh* MeshCollider::usedMesh() const {
    if (Mesh* m = mesh.get()) return m;
    // The first source found decides, even if its mesh is null.
    for (auto& comp : node().components())
        if (auto* source = componentCast<const MeshSource>(comp.get())) return source->sourceMesh();
    return nullptr;
}

} // namespace candy
