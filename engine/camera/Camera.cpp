/*
 * Projects points between the world and the window for a perspective camera that looks along its
 * node's +z axis. Both directions go through the same viewport rectangle, aspect and cached
 * half-angle tangent, so they undo each other for points in front of the camera. Enabled cameras
 * register in the world's live list, which main() searches by tag.
 */
#include "engine/camera/Camera.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/LiveComponents.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <cmath>
#include <cstring>

namespace candy {

void Camera::bind(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView);
    c.field("nearClipPlane", &Camera::nearClipPlane);
    c.field("farClipPlane", &Camera::farClipPlane);
    c.field("viewportPosition", &Camera::viewportPosition);
    c.field("viewportSize", &Camera::viewportSize);
    c.field("backgroundColor", &Camera::backgroundColor);
    c.field("depth", &Camera::depth);
}

Camera* Camera::main(World& world) {
    const auto* live = world.findService<LiveComponents<Camera>>();
    return live ? live->first([](const Camera& c) { return c.node().compareTag("MainCamera"); }) : nullptr;
}

void Camera::onEnable() {
    world().service<LiveComponents<Camera>>().add(this);
}

void Camera::onDisable() {
    world().service<LiveComponents<Camera>>().remove(this);
}

void Camera::pixelRect(float& x, float& y, float& w, float& h) const {
    Vector2 screen = const_cast<Camera*>(this)->world().input().screenSize();
    x = viewportPosition.x * screen.x;
    y = viewportPosition.y * screen.y;
    w = viewportSize.x * screen.x;
    h = viewportSize.y * screen.y;
}

float Camera::aspect() const {
    float x, y, w, h;
    pixelRect(x, y, w, h);
    return h > 0 ? w / h : 1.0f;
}

float Camera::tanHalfFov() const {
    // Compares the bits, so a NaN field of view matches itself and is not worked out again on each
    // call.
    if (!tanKnown_ || std::memcmp(&tanFov_, &fieldOfView, sizeof(float)) != 0) {
        tanFov_ = fieldOfView;
        tanHalfFov_ = std::tan(fieldOfView * 0.5f * kDegToRad);
        tanKnown_ = true;
    }
    return tanHalfFov_;
}

Vector3 Camera::worldToScreenPoint(Vector3 p) const {
    float x, y, w, h;
    pixelRect(x, y, w, h);
    Vector3 c = node().rotation().inverse() * (p - node().position());
    const float t = tanHalfFov();
    // Keeps the divisions below finite for a point in the camera's own plane.
    if (std::abs(c.z) < 1e-6f) c.z = 1e-6f;
    float nx = c.x / (c.z * t * aspect());
    float ny = c.y / (c.z * t);
    // With a 90 degree field (t = 1) and a full 800 by 600 window, a point 10 ahead and 5 up has
    // ny = 0.5 and lands at y = 150. A negative z in the result means the point is behind the
    // camera, where x and y come out mirrored.
    return {x + (nx * 0.5f + 0.5f) * w, y + (0.5f - ny * 0.5f) * h, c.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 s) const {
    float x, y, w, h;
    pixelRect(x, y, w, h);
    const float t = tanHalfFov();
    float nx = ((s.x - x) / w - 0.5f) * 2.0f;
    float ny = (0.5f - (s.y - y) / h) * 2.0f;
    Vector3 c{nx * s.z * t * aspect(), ny * s.z * t, s.z};
    return node().position() + node().rotation() * c;
}

// Any positive depth gives the same direction, so 1 will do. The ray starts at the camera's
// position, not at the near plane.
Ray Camera::screenPointToRay(Vector2 s) const {
    Vector3 far = screenToWorldPoint({s.x, s.y, 1.0f});
    Vector3 origin = node().position();
    return {origin, (far - origin).normalized()};
}

} // namespace candy
