#pragma once
// A perspective camera on a node, and the projection between world points and screen points.
// Screen points are in pixels from the top-left corner of the window (y down), with z the
// depth in front of the camera along its forward axis.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;
class World;

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    Vector3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
  public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Vector2 viewportPosition{0, 0}; // normalised, from the top-left corner
    Vector2 viewportSize{1, 1};
    Color backgroundColor{0.55f, 0.8f, 1.0f, 1.0f};
    float depth = 0; // cameras draw in order of depth

    static void bind(ClassBuilder<Camera>& c);

    // The active, enabled camera on a node tagged "MainCamera" (first in scene order), or null.
    // Cameras keep themselves in a list while enabled, so this searches no scene.
    static Camera* main(World& world);

    void onEnable() override;
    void onDisable() override;

    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Ray screenPointToRay(Vector2 screen) const;
    float aspect() const;
    // Pixel rectangle of the viewport: x, y, width, height.
    void pixelRect(float& x, float& y, float& w, float& h) const;

  private:
    // The tangent of half the field of view, worked out again only when the field changes.
    float tanHalfFov() const;
    mutable float tanFov_ = 0; // the field of view it was worked out for
    mutable float tanHalfFov_ = 0;
    mutable bool tanKnown_ = false;
};

} // namespace candy
