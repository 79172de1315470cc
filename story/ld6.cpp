/*
 * Shows the notification at start if the world has one, and activates the completion node when
 * something enters the trigger.
 */
#include "story/ld6.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "flow/NotificationSystem.hpp"

namespace candy {

void ld6::bind(ClassBuilder<ld6>& c) {
    c.field("levelComplete", &ld6::levelComplete);
}

void ld6::onStart() {
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
}

void ld6::onTriggerEnter(Collider&) {
    if (levelComplete) levelComplete->setActive(true);
}

} // namespace candy
