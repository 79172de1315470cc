#pragma once
// The camera rig: each frame, after the late updates, it finds the live virtual camera (the
// enabled view with the highest priority; among equals the one enabled last) and puts the main
// camera where that view is. When the live view changes it blends: position, rotation and field
// of view go from wherever the main camera was at the change (mid-way through another blend,
// maybe) to the new view, eased in and out over the new view's blend time of scaled time, so a
// blend stands still while the game is paused. The first view ever live is cut to, as is one
// with a blend time of 0. A view that moves during the blend is followed. Without a live view
// or a main camera the rig leaves the camera alone.

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

#include <vector>

namespace candy {

class Camera;
class VirtualCamera;

class CameraRig : public WorldService {
  public:
    explicit CameraRig(World& world) : world_(world) {}

    void add(VirtualCamera& view);
    void remove(VirtualCamera& view);
    // The live view (the one shown or being blended to), as of the last late-update phase.
    VirtualCamera* live() const { return live_.get(); }
    bool blending() const { return duration_ > 0 && elapsed_ < duration_; }

    void lateUpdate() override;
    void sceneUnloading() override;

  private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView = 60;
    };
    VirtualCamera* pickLive() const;
    Camera* mainCamera();
    static Pose poseOf(const VirtualCamera& view, const Camera& cam);
    static void apply(Camera& cam, const Pose& pose);

    World& world_;
    std::vector<Ref<VirtualCamera>> views_; // in the order they were enabled
    Ref<VirtualCamera> live_;
    Ref<Camera> main_;
    Pose from_;
    float elapsed_ = 0;
    float duration_ = 0;
    bool shown_ = false; // a view has been shown since the scene began
};

} // namespace candy
