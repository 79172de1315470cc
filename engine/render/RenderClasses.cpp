#include "engine/render/Sky.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerRenderClasses() {
    registerSkySceneKey();
}

} // namespace candy
