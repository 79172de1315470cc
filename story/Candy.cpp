/*
 * Drags a candy under the pointer: the press stores a screen depth and an offset, the drag reuses
 * both, and the release restores the local position saved at start. Press and drag do nothing
 * without a main camera.
 */
#include "story/Candy.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Candy::bind(ClassBuilder<Candy>& c) {
    c.field("type", &Candy::type);
    c.field("screenPoint", &Candy::screenPoint);
    c.field("offset", &Candy::offset);
    c.field("orig", &Candy::orig);
}

void Candy::onStart() {
    orig = node().localPosition();
    logLine(toString(orig));
}

void Candy::onMouseDown() {
    Camera* cam = Camera::main(world());
    if (!cam) return;
    Vector2 p = world().input().pointerPosition();
    screenPoint = cam->worldToScreenPoint(node().position());
    // Keeps the grabbed spot under the finger, so the candy doesn't jump on the first drag.
    offset = node().position() - cam->screenToWorldPoint({p.x, p.y, screenPoint.z});
}

void Candy::onMouseDrag() {
    Camera* cam = Camera::main(world());
    if (!cam) return;
    Vector2 p = world().input().pointerPosition();
    node().setPosition(cam->screenToWorldPoint({p.x, p.y, screenPoint.z}) + offset);
}

void Candy::onMouseUp() {
    node().setLocalPosition(orig);
}

} // namespace candy
