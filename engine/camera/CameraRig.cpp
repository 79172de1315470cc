/*
 * Enabled views wait in a list; lateUpdate picks one, compares it with live_ to notice a change,
 * and writes the pose into the main camera. As the camera itself is overwritten each time, a blend
 * starts from the saved from_ and not from the camera's current pose.
 */
#include "engine/camera/CameraRig.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/camera/VirtualCamera.hpp"

#include <algorithm>

namespace candy {

void CameraRig::add(VirtualCamera& view) {
    // Removing first keeps a view listed once and moves it to the end, the order pickLive relies
    // on for ties.
    remove(view);
    views_.emplace_back(&view);
}

void CameraRig::remove(VirtualCamera& view) {
    std::erase_if(views_, [&](const Ref<VirtualCamera>& r) { return r.get() == &view || !r; });
}

void CameraRig::sceneUnloading() {
    views_.clear();
    live_ = {};
    main_ = {};
    shown_ = false;
    elapsed_ = duration_ = 0;
}

VirtualCamera* CameraRig::pickLive() const {
    VirtualCamera* best = nullptr;
    for (const auto& r : views_) {
        VirtualCamera* v = r.get();
        // With >= the later of two equals wins: priorities 10, 20, 20 pick the third view.
        if (v && v->isActiveAndEnabled() && (!best || v->priority >= best->priority)) best = v;
    }
    return best;
}

CameraRig::Pose CameraRig::poseOf(const VirtualCamera& view, const Camera& cam) {
    return {view.node().position(), view.node().rotation(),
            view.fieldOfView > 0 ? view.fieldOfView : cam.fieldOfView};
}

void CameraRig::apply(Camera& cam, const Pose& pose) {
    cam.node().setPosition(pose.position);
    cam.node().setRotation(pose.rotation);
    cam.fieldOfView = pose.fieldOfView;
}

Camera* CameraRig::mainCamera() {
    // Kept between frames, as finding it means looking through the scene.
    Camera* c = main_.get();
    if (c && c->isActiveAndEnabled() && c->node().compareTag("MainCamera")) return c;
    c = Camera::main(world_);
    main_ = Ref<Camera>(c);
    return c;
}

void CameraRig::lateUpdate() {
    VirtualCamera* next = pickLive();
    Camera* cam = next ? mainCamera() : nullptr;
    if (!cam) {
        // Followed even with no camera to move, so that live() still answers.
        live_ = Ref<VirtualCamera>(next);
        return;
    }
    if (next != live_.get()) {
        from_ = {cam->node().position(), cam->node().rotation(), cam->fieldOfView};
        live_ = Ref<VirtualCamera>(next);
        // Time is added only from the next update on, so the first frame of a blend leaves the
        // camera where it was.
        elapsed_ = 0;
        duration_ = !shown_ ? 0 : std::max(0.0f, next->blendTime);
    } else if (blending()) {
        elapsed_ += world_.clock().deltaTime;
    }
    shown_ = true;
    const Pose to = poseOf(*next, *cam);
    if (!blending()) {
        apply(*cam, to);
        return;
    }
    // blending() has made sure that duration_ is above 0 here.
    float t = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    // Eases in and out: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay as they are.
    t = t * t * (3 - 2 * t);
    apply(*cam, {lerp(from_.position, to.position, t), slerp(from_.rotation, to.rotation, t),
                 from_.fieldOfView + (to.fieldOfView - from_.fieldOfView) * t});
}

} // namespace candy
