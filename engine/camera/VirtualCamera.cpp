/*
 * Lists the view with the camera rig while it is enabled; the rig does the choosing and moving.
 */
#include "engine/camera/VirtualCamera.hpp"

#include "engine/camera/CameraRig.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void VirtualCamera::bind(ClassBuilder<VirtualCamera>& c) {
    c.field("priority", &VirtualCamera::priority);
    c.field("blendTime", &VirtualCamera::blendTime);
    c.field("fieldOfView", &VirtualCamera::fieldOfView);
    // The setter ignores the value and returns only a reason, which keeps isLive read-only.
    c.property<bool>(
        "isLive", [](const VirtualCamera& v) { return v.isLive(); },
        [](VirtualCamera&, const bool&) -> std::string { return "is set by the camera rig"; });
}

void VirtualCamera::onEnable() {
    world().service<CameraRig>().add(*this);
}

void VirtualCamera::onDisable() {
    if (auto* rig = world().findService<CameraRig>()) rig->remove(*this);
}

bool VirtualCamera::isLive() const {
    auto* rig = world().findService<CameraRig>();
    // Changes when the rig next updates, not at the moment a view is enabled.
    return rig && rig->live() == this;
}

} // namespace candy
