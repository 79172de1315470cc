/*
 * Hides and shows a child of a matching object as it passes through the trigger; both callbacks go
 * through showFirstChild, so entering and leaving apply the same name test and no state is kept
 * between them.
 */
#include "machines/LoadingObjects.hpp"

#include "engine/core/Node.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void LoadingObjects::bind(ClassBuilder<LoadingObjects>& c) {
    c.field("objectName", &LoadingObjects::objectName);
}

void LoadingObjects::showFirstChild(Collider& other, bool on) const {
    Node& o = other.node();
    // The child count is tested before child(0) is read.
    if (o.name() != objectName || o.childCount() == 0) return;
    o.child(0)->setActive(on);
}

void LoadingObjects::onTriggerEnter(Collider& other) {
    showFirstChild(other, false);
}

void LoadingObjects::onTriggerExit(Collider& other) {
    showFirstChild(other, true);
}

} // namespace candy
