#pragma once
// Triangle meshes: the geometry that renderers draw and that mesh collision volumes collide
// and pick with. A mesh is an asset; level data either lists its arrays or names a primitive.
//
// Conventions: positions in the mesh's own space (left-handed, y up); one normal and one
// texture coordinate per vertex (u right, v up, both 0..1 across a primitive); triangles are
// index triples whose front face is the side where cross(b - a, c - a) points, which is
// clockwise as seen from the front.

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class ShapeCache;

enum class MeshPrimitive { None, Quad, Plane, Box, Sphere, Cylinder, Capsule, Torus, RoundedBox, Lathe };

class Mesh : public Asset {
  public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles; // three vertex indices per triangle

    // Level data may name a primitive instead of listing arrays; it is built at load.
    MeshPrimitive primitive = MeshPrimitive::None;
    Vector3 size{1, 1, 1}; // of the primitive: quad x-y, plane x-z, box x-y-z (a lathe has its profile)
    // Steps: of a plane, per side (1); of a rounded box, per rounded edge (3); of a lathe, around
    // its axis (20); 0 takes the number in brackets. Level data gives at most kMaxSegments.
    int segments = 0;
    static constexpr int kMaxSegments = 256;
    float radius = 0.1f;          // of a rounded box's edges
    std::vector<Vector2> profile; // of a lathe: (radius, height) points, see addLathe
    // Or a Wavefront OBJ file under the asset root ("meshes/candy.obj"), read at load.
    std::string file;
    // A mesh of the same shape with fewer triangles, which renderers draw where this one is small
    // on the screen (as the coarse copy they make of a primitive); a mesh with its own arrays
    // gives one here to have it.
    Ref<Mesh> lowDetail;

    static void bind(ClassBuilder<Mesh>& c);
    void loaded(const std::string& assetRoot) override;
    // A mesh file that cannot be read refuses the scene that declares the mesh.
    bool validate(DecodeContext& ctx) override;

    // A quad in the x-y plane, centred on the origin, facing -z (towards a camera that looks
    // along +z); uv (0, 0) at its lower left corner, (1, 1) at its upper right.
    static std::unique_ptr<Mesh> quad(Vector2 size = {1, 1});
    // A plane in the x-z plane facing +y, split into segments x segments squares; u runs along
    // +x and v along +z.
    static std::unique_ptr<Mesh> plane(Vector2 size = {10, 10}, int segments = 10);
    // A box centred on the origin, 24 vertices so that each face has its own normals and a
    // full 0..1 texture square.
    static std::unique_ptr<Mesh> box(Vector3 size = {1, 1, 1});
    // Round primitives (see MeshShapes.hpp): size is the diameters along x and z and the height.
    static std::unique_ptr<Mesh> sphere(Vector3 size = {1, 1, 1});
    static std::unique_ptr<Mesh> cylinder(Vector3 size = {1, 2, 1});
    static std::unique_ptr<Mesh> capsule(Vector3 size = {1, 2, 1});
    // A ring lying flat: outer diameters along x and z, the tube's thickness along y.
    static std::unique_ptr<Mesh> torus(Vector3 size = {1, 0.4f, 1});
    static std::unique_ptr<Mesh> roundedBox(Vector3 size = {1, 1, 1}, float radius = 0.1f, int segments = 0);
    static std::unique_ptr<Mesh> lathe(std::vector<Vector2> profile, int segments = 0);
    // Fills this mesh with a primitive (replacing what it held); a rounded box takes its rounding
    // from `radius`, a lathe its shape from `profile`. With a cache, a shape built before is
    // copied from it (the same arrays, bit for bit) and a new one is kept there.
    void build(MeshPrimitive primitive, Vector3 size, int segments = 0, ShapeCache* cache = nullptr);
    // The steps that build() uses for the primitive, `segments` or the primitive's own number.
    int stepsOf(MeshPrimitive primitive) const;

    size_t triangleCount() const { return triangles.size() / 3; }
    // Whether every triangle index names a vertex and the per-vertex arrays fit the vertices
    // (normals and uv may be empty).
    bool valid() const;
    // Bumped by markChanged(); users that cache derived data (collision shapes, GPU buffers)
    // compare it to know when to rebuild.
    std::uint32_t version() const { return version_; }
    void markChanged() { ++version_; }
    // Whether the mesh still holds the primitive that build() made (no change marked since), so
    // that a renderer may draw it with fewer triangles where it is small on the screen.
    bool holdsBuiltPrimitive() const { return primitive != MeshPrimitive::None && builtVersion_ == version_; }

  private:
    void fill(); // the arrays of the primitive fields' shape
    std::uint32_t version_ = 1;
    std::uint32_t builtVersion_ = 0;
    std::string fileProblem_;
};

// A component that shows a mesh on its node (a renderer's mesh filter) implements this, so
// that a mesh collision volume without a mesh of its own uses the one shown.
class MeshSource {
  public:
    virtual ~MeshSource() = default;
    virtual Mesh* sourceMesh() const = 0;
};

} // namespace candy
