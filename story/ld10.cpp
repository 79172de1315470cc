/*
 * Counts finished stops from zero and activates the completion node when the count meets the
 * total.
 */
#include "story/ld10.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "flow/NotificationSystem.hpp"

namespace candy {

void ld10::bind(ClassBuilder<ld10>& c) {
    c.field("totalObjectives", &ld10::totalObjectives);
    c.field("LevelComplete", &ld10::LevelComplete);
    c.field("current", &ld10::current);
    c.op("objComplete", &ld10::objComplete);
}

void ld10::onStart() {
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
    // Overwrites any value given through the bound field, so counting starts at zero.
    current = 0;
}

void ld10::objComplete() {
    current += 1;
    if (current == totalObjectives && LevelComplete) LevelComplete->setActive(true);
}

} // namespace candy
