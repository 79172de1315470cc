/*
 * Builds each named mesh on its first request and hands out the same one afterwards. The map owns
 * the meshes, so the pointers get returns last as long as this service.
 */
#include "engine/render/PrimitiveMeshes.hpp"

namespace candy {

namespace {
std::unique_ptr<Mesh> make(std::string_view name) {
    if (name == "box") return Mesh::box();
    if (name == "sphere") return Mesh::sphere();
    if (name == "cylinder") return Mesh::cylinder();
    if (name == "capsule") return Mesh::capsule();
    if (name == "torus") return Mesh::torus();
    if (name == "roundedBox") return Mesh::roundedBox();
    if (name == "plane") return Mesh::plane();
    if (name == "quad") return Mesh::quad();
    return nullptr;
}
} // namespace

bool PrimitiveMeshes::known(std::string_view name) {
    // Must list the same names as make: a name missing here would be reported unknown although get
    // can build it.
    for (const char* n : {"box", "roundedBox", "sphere", "cylinder", "capsule", "torus", "plane", "quad"})
        if (name == n) return true;
    return false;
}

Mesh* PrimitiveMeshes::get(std::string_view name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second.get();
    auto mesh = make(name);
    if (!mesh) return nullptr;
    mesh->setName(std::string(name));
    // Taken before the move below empties `mesh`.
    Mesh* raw = mesh.get();
    meshes_.emplace(std::string(name), std::move(mesh));
    return raw;
}

} // namespace candy
