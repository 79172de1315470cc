#include "engine/render/Mesh.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerRenderClasses() {
    auto& r = ClassRegistry::instance();
    r.addEnum<MeshPrimitive>("MeshPrimitive", {{"None", MeshPrimitive::None},
                                               {"Quad", MeshPrimitive::Quad},
                                               {"Plane", MeshPrimitive::Plane},
                                               {"Box", MeshPrimitive::Box}});
    r.add<Mesh>("Mesh");
}

} // namespace candy
