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
    registerSkySceneKey();
}

} // namespace candy
