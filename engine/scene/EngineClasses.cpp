/*
 * Fills the class registry at start-up by calling each module's registration function in a fixed
 * order; repeated calls do nothing, and a concurrent caller waits for the first to finish.
 */
#include "engine/scene/Registration.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScheduledActions.hpp"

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
        registerAudioClasses();
    });
}

void registerSceneClasses() {
    auto& r = ClassRegistry::instance();
    // Plain values need addRecord, since add accepts only components and assets at compile time.
    r.addRecord<ScheduledStep>("ScheduledStep");
    r.add<ScheduledActions>("ScheduledActions");
    r.add<LifecycleLog>("LifecycleLog");
    r.add<TimeControl>("TimeControl");
}

} // namespace candy
