/*
 * Enters the scene module's classes in the shared registry, where the scene builder finds classes
 * by the names given here.
 */
#include "engine/scene/Registration.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScheduledActions.hpp"

namespace candy {

void registerSceneClasses() {
    auto& r = ClassRegistry::instance();
    r.addRecord<ScheduledStep>("ScheduledStep");
    r.add<ScheduledActions>("ScheduledActions");
    r.add<LifecycleLog>("LifecycleLog");
    r.add<TimeControl>("TimeControl");
}

} // namespace candy
