#pragma once
// Geometry of primitive meshes kept for the run, so that a scene loaded again (or many meshes of
// one shape) copies the arrays instead of working the shape out again. Keyed by everything a build
// reads (the primitive, its size, steps, rounding and lathe profile, bit for bit); every mesh gets
// its own copy, so a mesh the game changes afterwards changes nothing kept. The least recently used
// shapes go once the whole passes the budget, the setting "render.shapeCacheMB" (0 keeps nothing).

#include "engine/core/SizedLru.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Mesh.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace candy {

class ShapeCache : public WorldService {
  public:
    explicit ShapeCache(World& world) : world_(world) {}

    // Fills `mesh` with the kept geometry of the shape its primitive fields describe; false when
    // none is kept.
    bool copyTo(Mesh& mesh);
    // Keeps the arrays of `mesh`, just built from its primitive fields.
    void keep(const Mesh& mesh);

    std::size_t bytes() const { return kept_.bytes(); }
    // Shapes built (and offered to keep) so far, for tests: a kept shape is not built again.
    std::uint64_t builds() const { return builds_; }

  private:
    struct Shape {
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::vector<int> triangles;
    };
    const std::string& keyOf(const Mesh& mesh);
    std::size_t budget() const;

    World& world_;
    SizedLru<Shape> kept_;
    std::string key_; // the last key made, its memory used again
    std::uint64_t builds_ = 0;
};

} // namespace candy
