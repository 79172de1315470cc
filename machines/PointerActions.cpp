/*
 * Runs one list on a press and the other when that press ends, with held_ pairing the two.
 */
#include "machines/PointerActions.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void PointerActions::bind(ClassBuilder<PointerActions>& c) {
    c.field("down", &PointerActions::down);
    c.field("up", &PointerActions::up);
}

void PointerActions::onPointerDown(PointerEvent&) {
    held_ = true;
    down.run(world());
}

void PointerActions::release() {
    if (!held_) return;
    // Cleared before the actions run, so an action that disables this button cannot run `up`
    // twice.
    held_ = false;
    up.run(world());
}

} // namespace candy
