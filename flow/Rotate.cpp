/*
 * Reads the node's angles once at start, then advances y each update and writes all three back.
 */
#include "flow/Rotate.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Rotate::bind(ClassBuilder<Rotate>& c) {
    c.field("angle", &Rotate::angle);
}

void Rotate::onStart() {
    angle = node().eulerAngles();
}

void Rotate::onUpdate() {
    // A frame of 0.02 seconds adds 2 degrees.
    angle.y += world().clock().deltaTime * kDegreesPerSecond;
    node().setEulerAngles(angle);
}

} // namespace candy
