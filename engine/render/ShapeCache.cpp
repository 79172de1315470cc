/*
 * Turns a mesh's primitive fields into a byte key and copies its four arrays out of, or into, the
 * kept shapes under it. After copyTo returns false, the mesh is built and passed to keep with
 * those fields unchanged, as both calls derive the key from them. Both rewrite one key buffer, so
 * calls must not overlap.
 */
#include "engine/render/ShapeCache.hpp"

#include "engine/core/WorldSettings.hpp"

#include <cstring>

namespace candy {

namespace {

template <class T> void appendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

template <class T> std::size_t bytesOf(const std::vector<T>& v) {
    return v.size() * sizeof(T);
}

} // namespace

const std::string& ShapeCache::keyOf(const Mesh& mesh) {
    key_.clear();
    appendBytes(key_, static_cast<int>(mesh.primitive));
    appendBytes(key_, mesh.size.x);
    appendBytes(key_, mesh.size.y);
    appendBytes(key_, mesh.size.z);
    appendBytes(key_, mesh.segments);
    appendBytes(key_, mesh.radius);
    // The profile, the only part of varying length, goes last, so different shapes cannot run
    // together into one key.
    for (const Vector2& p : mesh.profile) {
        appendBytes(key_, p.x);
        appendBytes(key_, p.y);
    }
    return key_;
}

std::size_t ShapeCache::budget() const {
    return cacheBudget(world_, "render.shapeCacheMB");
}

bool ShapeCache::copyTo(Mesh& mesh) {
    const Shape* shape = kept_.find(keyOf(mesh));
    // A miss leaves the mesh's arrays untouched.
    if (!shape) return false;
    mesh.vertices = shape->vertices;
    mesh.normals = shape->normals;
    mesh.uv = shape->uv;
    mesh.triangles = shape->triangles;
    return true;
}

void ShapeCache::keep(const Mesh& mesh) {
    // Counted before the budget check, so shapes too large to keep count too.
    ++builds_;
    const std::size_t size =
        bytesOf(mesh.vertices) + bytesOf(mesh.normals) + bytesOf(mesh.uv) + bytesOf(mesh.triangles);
    const std::size_t limit = budget();
    // A shape larger than the whole budget is not offered to the store.
    if (size > limit) return;
    kept_.keep(keyOf(mesh), Shape{mesh.vertices, mesh.normals, mesh.uv, mesh.triangles}, size, limit);
}

} // namespace candy
