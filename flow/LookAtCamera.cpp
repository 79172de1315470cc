/*
 * Points the node's forward axis from its own position towards the main camera.
 */
#include "flow/LookAtCamera.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void LookAtCamera::bind(ClassBuilder<LookAtCamera>&) {}

void LookAtCamera::onUpdate() {
    Camera* cam = Camera::main(world());
    if (!cam) return;
    const Vector3 toCamera = cam->node().position() - node().position();
    // Within about a millionth of a unit of the camera there is no usable direction, so the old
    // rotation stays.
    if (toCamera.sqrLength() < 1e-12f) return;
    node().setRotation(Quaternion::lookRotation(toCamera.normalized()));
}

} // namespace candy
