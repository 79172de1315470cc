#pragma once
// Cuts between a level's prepared views: the view switched to goes to priority 100, and the one
// it replaces drops to its index × 10 + 2, so the camera rig blends to the new one. View 0 is
// live from the start (the level data gives it the highest priority of all).

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class VirtualCamera;

class CameraManager : public Behaviour {
  public:
    // A demoted view's priority grows with its index, so more than ten would outrank the live one.
    static constexpr size_t kMaxCameras = 10;

    std::vector<Ref<VirtualCamera>> Cameras;
    int currentlyActive = 0; // the view switched to last

    static void bind(ClassBuilder<CameraManager>& c);
    void onStart() override;
    void SwitchToCamera(int CameraIndex);
};

} // namespace candy
