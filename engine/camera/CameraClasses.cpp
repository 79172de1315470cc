/*
 * Registers both camera components with the shared class registry, under the names given here.
 */
#include "engine/camera/Camera.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerCameraClasses() {
    ClassRegistry::instance().add<Camera>("Camera");
    ClassRegistry::instance().add<VirtualCamera>("VirtualCamera");
}

} // namespace candy
