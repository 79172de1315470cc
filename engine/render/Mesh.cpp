/*
 * Fills mesh arrays from an OBJ file or a primitive's description, and checks them. After level
 * data has set the fields, loaded() picks the source: a file goes through loadObj(), a primitive
 * through build(), and listed arrays stay as they are. build() first stores the description in the
 * mesh's own fields, because both the shape cache and fill() read it from there, then takes the
 * arrays from one or the other. Each path raises the version once, and build() remembers that
 * number so holdsBuiltPrimitive() can tell its arrays from later edits.
 */
#include "engine/render/Mesh.hpp"

#include "engine/core/World.hpp"
#include "engine/render/MeshShapes.hpp"
#include "engine/render/ShapeCache.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <algorithm>

namespace candy {

void Mesh::bind(ClassBuilder<Mesh>& c) {
    c.field("vertices", &Mesh::vertices);
    c.field("normals", &Mesh::normals);
    c.field("uv", &Mesh::uv);
    c.field("triangles", &Mesh::triangles);
    c.field("primitive", &Mesh::primitive);
    c.field("size", &Mesh::size);
    c.field("segments", &Mesh::segments);
    c.field("radius", &Mesh::radius);
    c.field("profile", &Mesh::profile);
    c.field("file", &Mesh::file);
    c.field("lowDetail", &Mesh::lowDetail);
    // More steps than this would build millions of triangles (or run out of memory) at load.
    c.check([](const Mesh& m) -> std::string {
        // An empty text accepts the mesh: 256 passes, 257 is refused. Negative counts pass too,
        // since build() raises them to 0.
        if (m.segments <= kMaxSegments) return "";
        return "segments: expected at most " + std::to_string(kMaxSegments) + " steps, got " +
               std::to_string(m.segments);
    });
}

void Mesh::loaded(const std::string& assetRoot) {
    // A file wins over a primitive when level data gives both.
    if (!file.empty()) {
        const std::string path = assetRoot.empty() ? file : assetRoot + "/" + file;
        std::string error;
        // A read error is kept rather than reported here, as loaded() returns nothing; validate()
        // passes it on, so it has to run afterwards.
        fileProblem_.clear();
        if (!loadObj(path, *this, error)) fileProblem_ = error;
    } else if (primitive != MeshPrimitive::None) {
        build(primitive, size, segments,
              world() ? &world()->service<ShapeCache>() : nullptr); // marks the change
        // Falling through would mark a second change, leaving version_ one ahead of builtVersion_,
        // and holdsBuiltPrimitive() would deny a primitive that was just built.
        return;
    }
    markChanged();
}

bool Mesh::validate(DecodeContext& ctx) {
    return fileProblem_.empty() || ctx.failMessage(fileProblem_);
}

bool Mesh::valid() const {
    // Checked first so that the indices form whole triples; an entirely empty mesh counts as
    // valid.
    if (triangles.size() % 3 != 0) return false;
    if (!normals.empty() && normals.size() != vertices.size()) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    const int n = static_cast<int>(vertices.size());
    return std::all_of(triangles.begin(), triangles.end(), [n](int i) { return i >= 0 && i < n; });
}

namespace {

// One flat rectangle: corner + u * a + v * b for u, v in [0, 1], split into cells; the front
// faces the side of cross(b, a) (so that the triangles below wind clockwise from the front).
void addGrid(Mesh& m, Vector3 corner, Vector3 a, Vector3 b, int cells) {
    // For the quad, a runs along +x and b along +y, so cross(b, a) points to -z. cells must be at
    // least 1, because u and v are divided by it.
    const Vector3 normal = cross(b, a).normalized();
    // Indices start after the vertices already present, which lets a box append six grids to one
    // mesh.
    const int base = static_cast<int>(m.vertices.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cells);
            float v = static_cast<float>(j) / static_cast<float>(cells);
            m.vertices.push_back(corner + a * u + b * v);
            m.normals.push_back(normal);
            m.uv.push_back({u, v});
        }
    }
    const int row = cells + 1;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // With one cell and base 0 the corners are p00 = 0, p10 = 1, p01 = 2, p11 = 3, giving
            // triangles 0, 2, 3 and 0, 3, 1; both wind to the side the normal points to.
            int p00 = base + j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            m.triangles.insert(m.triangles.end(), {p00, p01, p11, p00, p11, p10});
        }
    }
}

} // namespace

void Mesh::build(MeshPrimitive kind, Vector3 s, int cells, ShapeCache* cache) {
    primitive = kind;
    size = s;
    segments = std::max(0, cells);
    if (!cache || !cache->copyTo(*this)) {
        fill();
        if (cache) cache->keep(*this);
    }
    markChanged();
    // Must follow markChanged(): a new mesh goes from version 1 to 2 and records 2, so a later
    // edit that makes it 3 no longer matches.
    builtVersion_ = version();
}

// Replaces all four arrays, so MeshPrimitive::None leaves an empty mesh. Only plane, rounded box
// and lathe use the step count; the other shapes have fixed detail.
void Mesh::fill() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    const MeshPrimitive kind = primitive;
    const Vector3 s = size;
    const Vector3 h = s * 0.5f;
    switch (kind) {
    case MeshPrimitive::None:
        break;
    case MeshPrimitive::Quad:
        addGrid(*this, {-h.x, -h.y, 0}, {s.x, 0, 0}, {0, s.y, 0}, 1);
        break;
    case MeshPrimitive::Plane:
        addGrid(*this, {-h.x, 0, -h.z}, {s.x, 0, 0}, {0, 0, s.z}, stepsOf(kind));
        break;
    case MeshPrimitive::Box:
        // Each face seen from outside: u to its right, v up.
        addGrid(*this, {-h.x, -h.y, -h.z}, {s.x, 0, 0}, {0, s.y, 0}, 1); // front (-z)
        addGrid(*this, {h.x, -h.y, h.z}, {-s.x, 0, 0}, {0, s.y, 0}, 1);  // back (+z)
        addGrid(*this, {-h.x, -h.y, h.z}, {0, 0, -s.z}, {0, s.y, 0}, 1); // left (-x)
        addGrid(*this, {h.x, -h.y, -h.z}, {0, 0, s.z}, {0, s.y, 0}, 1);  // right (+x)
        addGrid(*this, {-h.x, h.y, -h.z}, {s.x, 0, 0}, {0, 0, s.z}, 1);  // top (+y)
        addGrid(*this, {-h.x, -h.y, h.z}, {s.x, 0, 0}, {0, 0, -s.z}, 1); // bottom (-y)
        break;
    case MeshPrimitive::Sphere:
        addSphere(*this, s);
        break;
    case MeshPrimitive::Cylinder:
        addCylinder(*this, s);
        break;
    case MeshPrimitive::Capsule:
        addCapsule(*this, s);
        break;
    case MeshPrimitive::Torus:
        addTorus(*this, s);
        break;
    case MeshPrimitive::RoundedBox:
        addRoundedBox(*this, s, radius, stepsOf(kind));
        break;
    case MeshPrimitive::Lathe:
        addLathe(*this, profile, stepsOf(kind));
        break;
    }
}

int Mesh::stepsOf(MeshPrimitive kind) const {
    // A plane with segments 0 gets 1 step, a single square, while 8 gives 8 a side.
    if (segments > 0) return segments;
    switch (kind) {
    case MeshPrimitive::RoundedBox:
        return 3;
    case MeshPrimitive::Lathe:
        return 20;
    default:
        return 1;
    }
}

std::unique_ptr<Mesh> Mesh::quad(Vector2 s) {
    auto m = std::make_unique<Mesh>();
    m->build(MeshPrimitive::Quad, {s.x, s.y, 0});
    return m;
}

std::unique_ptr<Mesh> Mesh::plane(Vector2 s, int cells) {
    auto m = std::make_unique<Mesh>();
    m->build(MeshPrimitive::Plane, {s.x, 0, s.y}, cells);
    return m;
}

std::unique_ptr<Mesh> Mesh::box(Vector3 s) {
    auto m = std::make_unique<Mesh>();
    m->build(MeshPrimitive::Box, s);
    return m;
}

std::unique_ptr<Mesh> Mesh::sphere(Vector3 s) {
    auto m = std::make_unique<Mesh>();
    m->build(MeshPrimitive::Sphere, s);
    return m;
}

std::unique_ptr<Mesh> Mesh::cylinder(Vector3 s) {
    auto m = std::make_unique<Mesh>();
    m->build(MeshPrimitive::Cylinder, s);
    return m;
}

std::unique_ptr<Mesh> Mesh::capsule(Vector3 s) {
    auto m = std::make_unique<Mesh>();
    m->build(MeshPrimitive::Capsule, s);
    return m;
}

std::unique_ptr<Mesh> Mesh::torus(Vector3 s) {
    auto m = std::make_unique<Mesh>();
    m->build(MeshPrimitive::Torus, s);
    return m;
}

std::unique_ptr<Mesh> Mesh::roundedBox(Vector3 s, float r, int steps) {
    auto m = std::make_unique<Mesh>();
    // Set before build(), which takes no radius and reads the field; lathe() does the same with
    // its profile.
    m->radius = r;
    m->build(MeshPrimitive::RoundedBox, s, steps);
    return m;
}

std::unique_ptr<Mesh> Mesh::lathe(std::vector<Vector2> points, int steps) {
    auto m = std::make_unique<Mesh>();
    m->profile = std::move(points);
    m->build(MeshPrimitive::Lathe, {1, 1, 1}, steps);
    return m;
}

} // namespace candy
