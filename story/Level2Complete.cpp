/*
 * Shows the level-complete node on a trigger entry; without a node, entering does nothing.
 */
#include "story/Level2Complete.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Level2Complete::bind(ClassBuilder<Level2Complete>& c) {
    c.field("lc", &Level2Complete::lc);
}

void Level2Complete::onTriggerEnter(Collider&) {
    if (lc) lc->setActive(true);
}

} // namespace candy
