#pragma once
// Shows a mesh on its node with a material. The mesh is a mesh asset, or one of the built-in
// primitives by name (see PrimitiveMeshes.hpp) when no asset is given.
//
// Materials: level data gives the shared material (one asset that many renderers may show).
// material() gives this renderer's own copy, made from the shared one the first time it is asked
// for, so that changing it changes this object alone; from then on the copy is what is drawn.
// Giving the renderer a material (setSharedMaterial / setMaterial) drops the copy.

#include "engine/core/Behaviour.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>
#include <string>

namespace candy {

template <class T> class ClassBuilder;

class MeshRenderer : public Behaviour, public MeshSource {
  public:
    Ref<Mesh> mesh;
    bool castShadows = true;

    static void bind(ClassBuilder<MeshRenderer>& c);

    const std::string& primitive() const { return primitive_; }
    // "" or a known primitive name; an error text otherwise.
    std::string setPrimitive(const std::string& name);
    // The mesh drawn: the asset, else the named primitive, else null.
    Mesh* sourceMesh() const override;

    Material* sharedMaterial() const { return shared_.get(); }
    void setSharedMaterial(Material* material);
    void setMaterial(Material* material) { setSharedMaterial(material); }
    // This renderer's own material, made on first use (from a plain white one without a shared).
    Material* material();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // What is drawn: the own copy if there is one, else the shared material (may be null).
    Material* drawnMaterial() const { return own_ ? own_.get() : shared_.get(); }

    // Renderers keep themselves in the world's list of live renderers while enabled, so the
    // renderer draws from that list instead of walking the scene.
    void onEnable() override;
    void onDisable() override;

    // Kept by the renderer: the model matrix it last drew this with (column by column) and the
    // node's transform version at the time (0: none yet).
    struct DrawnPose {
        std::uint64_t version = 0;
        float model[16] = {};
    };
    DrawnPose& drawnPose() const { return drawn_; }

  private:
    mutable DrawnPose drawn_;
    mutable Ref<Mesh> primitiveMesh_; // the named primitive, once looked up
    std::string primitive_;
    Ref<Material> shared_;
    std::unique_ptr<Material> own_;
};

} // namespace candy
