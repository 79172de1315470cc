#pragma once
// GL vertex buffers of mesh assets, built on first use and again when the mesh's version
// changes; buffers of meshes that no longer exist are freed by sweep().

#include "engine/core/Object.hpp"
#include "engine/render/Mesh.hpp"

#include "engine/gl/GlApi.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace candy::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Bounding sphere in the mesh's own space, for culling.
    Vector3 centre;
    float radius = 0;
    // No thickness (a ground plane, a quad): receives shadows but casts none, which spares the
    // shadow map a ground-sized fill every frame.
    bool flat = false;
    // Round primitives also keep a coarser copy, for when they are small on the screen.
    const GpuMesh* coarse = nullptr;
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Null for a mesh without triangles or with bad indices.
    const GpuMesh* get(const Mesh* mesh);
    void sweep();

  private:
    struct Entry {
        Ref<Mesh> mesh;
        std::uint32_t version = 0;
        bool ok = false;
        GpuMesh gpu;
        std::unique_ptr<GpuMesh> coarse;
    };
    void build(Entry& e, const Mesh& m);
    static bool upload(GpuMesh& g, const Mesh& m);
    static void release(GpuMesh& g);
    std::unordered_map<ObjectId, Entry> entries_;
};

} // namespace candy::gl
