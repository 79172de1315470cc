#include "engine/scene/Registration.hpp"

#include <mutex>

namespace candy {

void registerEngineClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerSceneClasses();
        registerInputClasses();
        registerUiClasses();
        registerPhysicsClasses();
        registerCameraClasses();
        registerRenderClasses();
        registerAnimClasses();
        registerPlatformClasses();
    });
}

void registerSceneClasses() {}

} // namespace candy
