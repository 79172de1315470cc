#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

namespace {

// The scene side of drawing: lights, effects, materials and renderers.
void registerRenderSceneClasses() {
    auto& r = ClassRegistry::instance();
    r.add<Light>("Light");
    r.add<ParticleSystem>("ParticleSystem");
}

} // namespace

void registerRenderClasses() {
    auto& r = ClassRegistry::instance();
    r.add<Texture>("Texture");
    r.add<Sprite>("Sprite");
    registerRenderSceneClasses();
}

} // namespace candy
