/*
 * The three trigger events all go to react, which drops those of a kind other than the chosen one
 * and then decides whether the body that touched the volume counts. A match by tag or by node runs
 * the action list. With Stay chosen, the list runs again for every stay event, so its actions must
 * bear repeating.
 */
#include "machines/DoActionOnTriggerObject.hpp"

#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void DoActionOnTriggerObject::bind(ClassBuilder<DoActionOnTriggerObject>& c) {
    c.field("TriggerObjectTag", &DoActionOnTriggerObject::TriggerObjectTag);
    c.field("TriggerTargeObject", &DoActionOnTriggerObject::TriggerTargeObject);
    c.field("CurrentTrigger", &DoActionOnTriggerObject::CurrentTrigger);
    c.field("DoAction", &DoActionOnTriggerObject::DoAction);
}

void DoActionOnTriggerObject::onStart() {
    // This only logs; react still works with just one of the two given.
    if (TriggerObjectTag.empty() || !TriggerTargeObject) logLine("No tag or object given");
}

void DoActionOnTriggerObject::onTriggerEnter(Collider& other) {
    react(TriggerType::Enter, other);
}

void DoActionOnTriggerObject::onTriggerStay(Collider& other) {
    react(TriggerType::Stay, other);
}

void DoActionOnTriggerObject::onTriggerExit(Collider& other) {
    react(TriggerType::Exit, other);
}

void DoActionOnTriggerObject::react(TriggerType moment, Collider& other) {
    if (moment != CurrentTrigger) return;
    Node* target = TriggerTargeObject.get();
    if (TriggerObjectTag.empty() && !target) return;
    const std::string& tag = other.node().tag();
    logLine(tag);
    // Once a tag is set, a tagged body is settled here: with a different tag it is turned away,
    // even if it is the target object itself.
    if (tag != "Untagged" && !TriggerObjectTag.empty()) {
        if (tag == TriggerObjectTag) {
            logLine("Caller name" + node().name());
            DoAction.run(world());
        }
        return;
    }
    // Nodes are compared by identity, so a collider on a child node of the target does not match.
    if (target && target == &other.node()) {
        logLine("Caller name" + node().name());
        DoAction.run(world());
        logLine("Caller is the trigger target object itself");
    }
}

} // namespace candy
