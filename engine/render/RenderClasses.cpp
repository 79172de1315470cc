#include "engine/render/Mesh.hpp"
#include "engine/render/Sky.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerRenderClasses() {
    auto& r = ClassRegistry::instance();
    r.add<Texture>("Texture");
    r.add<Sprite>("Sprite");
    r.addEnum<MeshPrimitive>("MeshPrimitive", {{"None", MeshPrimitive::None},
                                               {"Quad", MeshPrimitive::Quad},
                                               {"Plane", MeshPrimitive::Plane},
                                               {"Box", MeshPrimitive::Box}});
    r.add<Mesh>("Mesh");
    registerSkySceneKey();
}

} // namespace candy
