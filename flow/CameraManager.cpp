/*
 * Keeps one prepared view in front by writing camera priorities, with currentlyActive remembering
 * which view to demote at the next switch. Starting the component resets only that index and
 * leaves the priorities from the level data alone.
 */
#include "flow/CameraManager.hpp"

#include "engine/camera/VirtualCamera.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

namespace candy {

void CameraManager::bind(ClassBuilder<CameraManager>& c) {
    c.field("Cameras", &CameraManager::Cameras);
    c.field("currentlyActive", &CameraManager::currentlyActive);
    c.op("SwitchToCamera", &CameraManager::SwitchToCamera, {"CameraIndex"});
    // Demoted views get 2, 12, 22 and so on: index 9 gets 92, still below the live 100, but an
    // eleventh view would get 102 and win.
    c.check([](const CameraManager& m) -> std::string {
        if (m.Cameras.size() > kMaxCameras)
            return fmt::format("Cameras: expected at most {} views, got {}", kMaxCameras, m.Cameras.size());
        return {};
    });
}

void CameraManager::onStart() {
    currentlyActive = 0;
}

void CameraManager::SwitchToCamera(int CameraIndex) {
    if (CameraIndex < 0 || static_cast<size_t>(CameraIndex) >= Cameras.size()) {
        logError(fmt::format("CameraManager: no camera {} (the level has {})", CameraIndex, Cameras.size()));
        return;
    }
    // The old view is demoted before the new one is raised, so switching to the view already
    // active still ends at 100.
    if (currentlyActive >= 0 && static_cast<size_t>(currentlyActive) < Cameras.size())
        if (VirtualCamera* old = Cameras[currentlyActive].get()) old->priority = currentlyActive * 10 + 2;
    if (VirtualCamera* next = Cameras[CameraIndex].get()) next->priority = 100;
    currentlyActive = CameraIndex;
}

} // namespace candy
