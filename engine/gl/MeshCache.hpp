#pragma once
// GL vertex buffers of mesh assets, built on first use and again when the mesh's version
// changes; buffers of meshes that no longer exist are freed by sweep(). Meshes that hold the same
// built primitive (the same primitive fields, bit for bit, as every copy of a prefab's or of a
// level part's ball or rounded box) share one set of buffers, freed with the last of them.

#include "engine/core/Object.hpp"
#include "engine/render/Mesh.hpp"

#include "engine/gl/GlApi.hpp"

#include <cstdint>
#include <memory>
#include <string>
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

    // Sets of buffers shared by meshes of one shape, for tests.
    size_t sharedShapes() const { return shapes_.size(); }

  private:
    struct Buffers {
        bool ok = false;
        GpuMesh gpu;
        std::unique_ptr<GpuMesh> coarse;
        int users = 0; // meshes drawn with these, when shared by shape
    };
    struct Entry {
        Ref<Mesh> mesh;
        std::uint32_t version = 0;
        Buffers own;
        Buffers* shared = nullptr; // the shape's buffers, else own
        std::string shape;         // the key of `shared`
    };
    void build(Entry& e, const Mesh& m);
    static void fill(Buffers& b, const Mesh& m);
    void unshare(Entry& e);
    static bool upload(GpuMesh& g, const Mesh& m);
    static void release(GpuMesh& g);
    static void release(Buffers& b);
    std::unordered_map<ObjectId, Entry> entries_;
    std::unordered_map<std::string, std::unique_ptr<Buffers>> shapes_;
    std::string key_; // the last shape key made, its memory used again
};

} // namespace candy::gl
