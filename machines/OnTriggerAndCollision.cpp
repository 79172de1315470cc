/*
 * Filters the three trigger callbacks by the one moment chosen in `onTrigger` and runs the same
 * action list for whichever it is. Entering has its own branches for hiding and fading. Staying
 * and leaving share one helper that looks at the tag alone.
 */
#include "machines/OnTriggerAndCollision.hpp"

#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void OnTriggerAndCollision::bind(ClassBuilder<OnTriggerAndCollision>& c) {
    c.field("useTag", &OnTriggerAndCollision::useTag);
    c.field("usefade", &OnTriggerAndCollision::usefade);
    c.field("hide_otherobect", &OnTriggerAndCollision::hide_otherobect);
    c.field("otherTag", &OnTriggerAndCollision::otherTag);
    c.field("onTrigger", &OnTriggerAndCollision::onTrigger);
    c.field("On_Trigger", &OnTriggerAndCollision::On_Trigger);
}

void OnTriggerAndCollision::onTriggerEnter(Collider& other) {
    if (onTrigger != CaseTrigger::EnterCase) return;
    Node& o = other.node();
    bool tagged = o.compareTag(otherTag);
    // The body is hidden before the actions run, whatever useTag and usefade say.
    if (hide_otherobect && tagged) {
        o.setActive(false);
        On_Trigger.run(world());
    } else if (useTag && tagged && !usefade) {
        On_Trigger.run(world());
    }
    if (!useTag) On_Trigger.run(world());
}

void OnTriggerAndCollision::onTriggerStay(Collider& other) {
    stayOrLeave(CaseTrigger::StayCase, other);
}

void OnTriggerAndCollision::onTriggerExit(Collider& other) {
    stayOrLeave(CaseTrigger::ExitCase, other);
}

void OnTriggerAndCollision::stayOrLeave(CaseTrigger moment, Collider& other) {
    if (onTrigger != moment) return;
    // usefade and hide_otherobect play no part here, and with useTag false the tag is not even
    // compared.
    if (!useTag || other.node().compareTag(otherTag)) On_Trigger.run(world());
}

} // namespace candy
