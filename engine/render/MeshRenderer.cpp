/*
 * Picks what a node shows: the mesh asset if there is one, else a named primitive fetched from a
 * world service on first need, with a material that stays shared until material() is asked for a
 * private copy. The bound "primitive" and "material" properties go through the public setters,
 * which also drop what was cached for the old value. From onEnable to onDisable the object is in
 * the world's live list.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/LiveComponents.hpp"
#include "engine/core/World.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void MeshRenderer::bind(ClassBuilder<MeshRenderer>& c) {
    c.field("mesh", &MeshRenderer::mesh);
    c.property<std::string>(
        "primitive", [](const MeshRenderer& r) { return r.primitive(); },
        [](MeshRenderer& r, const std::string& v) { return r.setPrimitive(v); });
    c.property<Ref<Material>>(
        "material", [](const MeshRenderer& r) { return Ref<Material>(r.sharedMaterial()); },
        [](MeshRenderer& r, const Ref<Material>& m) {
            r.setSharedMaterial(m.get());
            return std::string();
        });
    c.field("castShadows", &MeshRenderer::castShadows);
}

std::string MeshRenderer::setPrimitive(const std::string& name) {
    // An unknown name returns before anything is assigned, so the earlier primitive stays in use.
    if (!name.empty() && !PrimitiveMeshes::known(name))
        return "unknown primitive \"" + name +
               "\" (box, roundedBox, sphere, cylinder, capsule, torus, plane or quad)";
    primitive_ = name;
    // The cached mesh belongs to the old name; kept, sourceMesh() would go on returning it.
    primitiveMesh_.reset();
    return {};
}

Mesh* MeshRenderer::sourceMesh() const {
    if (Mesh* m = mesh.get()) return m;
    if (primitive_.empty()) return nullptr;
    if (!primitiveMesh_) primitiveMesh_ = node().world().service<PrimitiveMeshes>().get(primitive_);
    return primitiveMesh_.get();
}

void MeshRenderer::onEnable() {
    world().service<LiveComponents<MeshRenderer>>().add(this);
}

void MeshRenderer::onDisable() {
    world().service<LiveComponents<MeshRenderer>>().remove(this);
}

void MeshRenderer::setSharedMaterial(Material* material) {
    shared_ = material;
    // Without this, drawnMaterial() would still prefer the old copy to the material just given.
    own_.reset();
}

Material* MeshRenderer::material() {
    if (!own_) {
        if (Material* shared = shared_.get()) {
            own_ = shared->clone();
        } else {
            own_ = std::make_unique<Material>();
            own_->setName("Default (Instance)");
        }
    }
    return own_.get();
}

} // namespace candy
