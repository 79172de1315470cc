/*
 * Registers AppServicesView under the name "AppServices"; Platform::install looks the class up by
 * type.
 */
#include "engine/platform/AppServicesState.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerPlatformClasses() {
    auto& r = ClassRegistry::instance();
    r.addRecord<AppServicesView>("AppServices");
}

} // namespace candy
