/*
 * Enters the rendering types in the ClassRegistry under the names given here as strings.
 * registerRenderClasses is the one entry point: it adds the asset types, then the sky's scene key,
 * then calls the file-local helper for materials, renderers, lights and particle effects. Both
 * functions work on the same registry instance.
 */
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Sky.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

namespace {

// The scene side of drawing: lights, effects, materials and renderers.
void registerRenderSceneClasses() {
    auto& r = ClassRegistry::instance();
    // Each enum value is paired with its name by hand, so a new enumerator stays unknown to the
    // registry until it gets a pair here.
    r.addEnum<ShaderKind>("ShaderKind",
                          {{"Lit", ShaderKind::Lit}, {"Unlit", ShaderKind::Unlit}, {"Sky", ShaderKind::Sky}});
    r.addEnum<Shading>("Shading", {{"Smooth", Shading::Smooth}, {"Toon", Shading::Toon}});
    // These are plain value types, registered as records through addRecord, while the types below
    // go through add.
    r.addRecord<MaterialOutline>("MaterialOutline");
    r.addRecord<MaterialFloat>("MaterialFloat");
    r.addRecord<MaterialColor>("MaterialColor");
    r.add<Material>("Material");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Light>("Light");
    r.add<ParticleSystem>("ParticleSystem");
}

} // namespace

void registerRenderClasses() {
    auto& r = ClassRegistry::instance();
    r.add<Texture>("Texture");
    r.add<Sprite>("Sprite");
    r.addEnum<MeshPrimitive>("MeshPrimitive", {{"None", MeshPrimitive::None},
                                               {"Quad", MeshPrimitive::Quad},
                                               {"Plane", MeshPrimitive::Plane},
                                               {"Box", MeshPrimitive::Box},
                                               {"Sphere", MeshPrimitive::Sphere},
                                               {"Cylinder", MeshPrimitive::Cylinder},
                                               {"Capsule", MeshPrimitive::Capsule},
                                               {"Torus", MeshPrimitive::Torus},
                                               {"RoundedBox", MeshPrimitive::RoundedBox},
                                               {"Lathe", MeshPrimitive::Lathe}});
    r.add<Mesh>("Mesh");
    // The sky is a world service set by a top-level scene key, so it is hooked up here and not
    // added as a class.
    registerSkySceneKey();
    registerRenderSceneClasses();
}

} // namespace candy
