/*
 * Judges each collision at its start by the other node's tag and logs the verdict.
 */
#include "machines/PickObjects.hpp"

#include "engine/core/Node.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void PickObjects::bind(ClassBuilder<PickObjects>&) {}

void PickObjects::onCollisionEnter(const Collision& collision) {
    Node* other = collision.other;
    // A null node counts as failed.
    logLine(other && other->compareTag("Loader") ? "Mission Done" : "Mission Failed");
}

} // namespace candy
