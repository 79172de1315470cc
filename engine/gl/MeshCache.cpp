/*
 * Turns mesh assets into GL vertex arrays and lets meshes of equal shape use the same ones. get()
 * finds a mesh's entry by object id, rebuilds it when the version has moved on, and answers with
 * the entry's own buffers or its shape's. Shape buffers are counted by the entries that use them,
 * and both build() and sweep() give up a share through unshare(), which frees a shape with its
 * last user. The pointers handed out lead into these maps, so they must not be kept across a
 * rebuild or a sweep.
 */
#include "engine/gl/MeshCache.hpp"

#include "engine/render/MeshShapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace candy::gl {

namespace {

// The coarse copy of a round primitive (a third of a sphere's or capsule's triangles), which
// still looks round at the sizes it is drawn at (see MeshPass).
bool buildCoarse(const Mesh& source, Mesh& out) {
    // The result says whether the copy is really coarser. A lathe of 24 steps gets max(8, 12) = 12
    // and one of 12 steps gets 8, but one of 8 steps would get 8 again, so the answer is false and
    // the copy goes unused.
    switch (source.primitive) {
    case MeshPrimitive::Sphere:
        addSphere(out, source.size, 6, 12);
        return true;
    case MeshPrimitive::Capsule:
        addCapsule(out, source.size, 3, 12);
        return true;
    case MeshPrimitive::Cylinder:
        addCylinder(out, source.size, 12);
        return true;
    case MeshPrimitive::Torus:
        addTorus(out, source.size, 8, 12);
        return true;
    case MeshPrimitive::RoundedBox:
        addRoundedBox(out, source.size, source.radius, 1);
        return source.stepsOf(MeshPrimitive::RoundedBox) > 1;
    case MeshPrimitive::Lathe:
        addLathe(out, source.profile, std::max(8, source.stepsOf(MeshPrimitive::Lathe) / 2));
        return source.stepsOf(MeshPrimitive::Lathe) > 8;
    default:
        return false;
    }
}

template <class T> void appendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Everything a primitive's build reads, bit for bit: meshes with the same key hold the same arrays.
void shapeKey(std::string& key, const Mesh& m) {
    key.clear();
    appendBytes(key, static_cast<int>(m.primitive));
    appendBytes(key, m.size);
    appendBytes(key, m.stepsOf(m.primitive));
    appendBytes(key, m.radius);
    // The profile, the one part of varying length, comes last, so the fixed fields sit at the same
    // offsets in each key.
    for (Vector2 p : m.profile)
        appendBytes(key, p);
}

} // namespace

// Needs the GL context still current. An entry that shares a shape has zero names in `own`, so
// nothing is deleted twice.
MeshCache::~MeshCache() {
    for (auto& [id, e] : entries_)
        release(e.own);
    for (auto& [key, b] : shapes_)
        release(*b);
}

void MeshCache::release(Buffers& b) {
    release(b.gpu);
    if (b.coarse) release(*b.coarse);
    b.ok = false;
}

void MeshCache::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    // Zeroed names make a second release harmless and tell upload() to generate new objects.
    g = GpuMesh{};
}

// False is returned before any GL call, with `g` left as it was; fill() records the result in
// `ok`, which get() checks.
bool MeshCache::upload(GpuMesh& g, const Mesh& source) {
    if (!source.valid() || source.triangles.empty()) return false;
    const Mesh* m = &source;
    Mesh withNormals;
    if (source.normals.size() != source.vertices.size()) {
        withNormals.vertices = source.vertices;
        withNormals.triangles = source.triangles;
        computeNormals(withNormals);
    }
    const auto& normals = m->normals.size() == m->vertices.size() ? m->normals : withNormals.normals;
    // Outlines push each vertex out along the mean normal of all vertices at its point, so that
    // the sides of a box, which have normals of their own, stay joined at its edges.
    std::vector<Vector3> smooth(m->vertices.size());
    {
        // Any mix of the three numbers will do here: a collision only slows the look-up, as the
        // map still compares whole keys.
        struct PointHash {
            size_t operator()(const std::array<int, 3>& k) const {
                return (static_cast<size_t>(k[0]) * 73856093u) ^ (static_cast<size_t>(k[1]) * 19349663u) ^
                       (static_cast<size_t>(k[2]) * 83492791u);
            }
        };
        std::unordered_map<std::array<int, 3>, Vector3, PointHash> sums;
        // Points are matched on a grid of 1/10000 unit: 0.50001 and 0.50003 both become 5000, so
        // rounding noise does not split a corner. The int holds coordinates up to about 214,000
        // units.
        auto key = [](Vector3 p) {
            return std::array<int, 3>{static_cast<int>(std::lround(p.x * 1e4f)),
                                      static_cast<int>(std::lround(p.y * 1e4f)),
                                      static_cast<int>(std::lround(p.z * 1e4f))};
        };
        for (size_t i = 0; i < m->vertices.size(); ++i)
            sums[key(m->vertices[i])] += normals[i];
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            const Vector3 sum = sums[key(m->vertices[i])];
            // A box corner sums (1,0,0), (0,1,0) and (0,0,1) to a direction of about 0.577 on each
            // axis. Opposite normals cancel and leave nothing to normalise, so the vertex keeps
            // its own.
            smooth[i] = sum.sqrLength() > 1e-12f ? sum.normalized() : normals[i];
        }
    }
    std::vector<float> data;
    data.reserve(m->vertices.size() * 11);
    Vector3 lo = m->vertices.front(), hi = lo;
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        const Vector3 p = m->vertices[i], n = normals[i], o = smooth[i];
        const Vector2 t = i < m->uv.size() ? m->uv[i] : Vector2{};
        // Eleven floats a vertex: position at 0, normal at 3, texture coordinate at 6, outline
        // direction at 8. The stride and attribute offsets below must change with this order.
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, o.x, o.y, o.z});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // A rebuild keeps the three names and replaces only their contents.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The bound vertex array records this binding, so it must come after glBindVertexArray;
    // drawing then needs only the vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->triangles.size() * sizeof(int)),
                 m->triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = 11 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m->triangles.size());
    g.centre = (lo + hi) * 0.5f;
    // Half the diagonal of the bounding box, which reaches all its corners: a cube of side 2 gets
    // about 1.73.
    g.radius = (hi - lo).length() * 0.5f;
    const Vector3 extent = hi - lo;
    // Thinner than a hundredth of the longest side: a 10 x 0.05 x 10 slab is flat (0.05 < 0.1), a
    // 10 x 0.2 x 10 one is not.
    g.flat = std::min({extent.x, extent.y, extent.z}) < 0.01f * std::max({extent.x, extent.y, extent.z});
    g.coarse = nullptr;
    return true;
}

void MeshCache::fill(Buffers& b, const Mesh& source) {
    b.ok = upload(b.gpu, source);
    // The old coarse copy is emptied first, so a mesh that no longer has one holds no buffers for
    // it. upload() has cleared gpu.coarse, which is set again only once the new copy is uploaded.
    if (b.coarse) release(*b.coarse);
    if (!b.ok) return;
    Mesh coarse;
    const Mesh* low = source.lowDetail.get();
    if (low == &source) low = nullptr; // names itself: nothing coarser
    if (!low && source.holdsBuiltPrimitive() && buildCoarse(source, coarse)) low = &coarse;
    if (!low) return;
    if (!b.coarse) b.coarse = std::make_unique<GpuMesh>();
    if (upload(*b.coarse, *low)) b.gpu.coarse = b.coarse.get();
}

void MeshCache::unshare(Entry& e) {
    if (!e.shared) return;
    // `e.shape` must still be the key that `e.shared` was counted under, which is why build()
    // calls this before it writes a new key.
    auto it = shapes_.find(e.shape);
    e.shared = nullptr;
    if (it == shapes_.end() || --it->second->users > 0) return;
    release(*it->second);
    shapes_.erase(it);
}

void MeshCache::build(Entry& e, const Mesh& source) {
    // Recorded before the upload, so a mesh that cannot be drawn is not tried again until it
    // changes.
    e.version = source.version();
    unshare(e);
    // A low-detail mesh of its own is not part of the shape key, so such a mesh cannot share.
    if (!source.holdsBuiltPrimitive() || source.lowDetail) {
        fill(e.own, source);
        return;
    }
    release(e.own); // drawn with the shape's buffers from now on
    shapeKey(key_, source);
    // A new key gets an empty pointer here. A shape whose upload failed stays in the map with `ok`
    // false, and later meshes of that shape do not repeat the attempt.
    auto& shape = shapes_[key_];
    if (!shape) {
        shape = std::make_unique<Buffers>();
        fill(*shape, source);
    }
    ++shape->users;
    e.shared = shape.get();
    e.shape = key_;
}

const GpuMesh* MeshCache::get(const Mesh* mesh) {
    if (!mesh) return nullptr;
    Entry& e = entries_[mesh->id()];
    if (!e.mesh) e.mesh = const_cast<Mesh*>(mesh);
    // A new entry starts at version 0, so the first build depends on the mesh's version being
    // something else.
    if (e.version != mesh->version()) build(e, *mesh);
    const Buffers& b = e.shared ? *e.shared : e.own;
    return b.ok ? &b.gpu : nullptr;
}

void MeshCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh) {
            ++it;
            continue;
        }
        // The share must be given up before the entry goes, or the shape's count would never reach
        // zero.
        unshare(it->second);
        release(it->second.own);
        it = entries_.erase(it);
    }
}

} // namespace candy::gl
