/*
 * Runs queued actions one at a time, with isActing as the lock between them. onUpdate takes the
 * front record only while the lock is free, PerformeAct starts the routine that fits it, and that
 * routine releases the lock when its time or angle is used up. Speech bypasses the queue, so a
 * character can talk while it walks.
 */
#include "story/NPCActionsManger.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "flow/ThoughtBouble.hpp"

#include <cmath>

namespace candy {

void NPCActions::bind(ClassBuilder<NPCActions>& c) {
    c.field("act", &NPCActions::act);
    c.field("time", &NPCActions::time);
    c.field("speed", &NPCActions::speed);
}

void NPCActionsManger::bind(ClassBuilder<NPCActionsManger>& c) {
    c.field("tb", &NPCActionsManger::tb);
    c.field("ActingNode", &NPCActionsManger::ActingNode);
    c.field("isLooping", &NPCActionsManger::isLooping);
    c.field("anim", &NPCActionsManger::anim);
    c.field("isActing", &NPCActionsManger::isActing);
    c.field("lastACtiveAnim", &NPCActionsManger::lastACtiveAnim);
    c.op("PerformeAct", &NPCActionsManger::PerformeAct, {"act"});
    c.op("Talk", &NPCActionsManger::Talk, {"say"});
    c.op("stopTalking", &NPCActionsManger::stopTalking);
    c.op("ResetAllMovements", &NPCActionsManger::ResetAllMovements);
}

void NPCActionsManger::onStart() {
    anim = getComponent<Animator>();
}

void NPCActionsManger::onUpdate() {
    if (isActing || ActingNode.empty()) return;
    isActing = true;
    // A copy, because the record is erased from the queue before a looping character appends it
    // again at the back.
    NPCActions next = ActingNode.front();
    PerformeAct(next);
    ActingNode.erase(ActingNode.begin());
    if (isLooping) ActingNode.push_back(next);
}

void NPCActionsManger::PerformeAct(NPCActions act) {
    switch (act.act) {
    case NPCAction::Move:
        startRoutine(AnimateActionsfloatBased("Speed_f", act.speed, act.time));
        break;
    case NPCAction::Idle:
        startRoutine(AnimateActionsfloatBased("Speed_f", 0, act.time));
        break;
    case NPCAction::Rotate:
        startRoutine(AnimateActionsRotate(act.time, act.speed));
        break;
    default:
        // An action without a parameter starts no routine that could release the lock, so it is
        // released here and the queue moves on at the next update.
        if (const char* parameter = boolParameterOf(act.act))
            startRoutine(AnimateActionsBoolBased(parameter, act.time));
        else
            isActing = false;
        break;
    }
}

// The name is taken by value because the routine still needs it after the wait, when a caller's
// temporary string would be gone. It is also remembered so that ResetAllMovements can switch the
// parameter off if the routine is stopped half-way.
Routine NPCActionsManger::AnimateActionsBoolBased(std::string AnimationName, float time) {
    lastACtiveAnim = AnimationName;
    if (anim) anim->setBool(AnimationName, true);
    co_await seconds(time);
    if (anim) anim->setBool(AnimationName, false);
    isActing = false;
}

Routine NPCActionsManger::AnimateActionsfloatBased(std::string AnimationName, float floatVal, float time) {
    if (anim) anim->setFloat(AnimationName, floatVal);
    co_await seconds(time);
    if (anim) anim->setFloat(AnimationName, 0);
    isActing = false;
}

Routine NPCActionsManger::AnimateActionsRotate(float rotateFor, float speed) {
    float turned = 0;
    while (turned < std::abs(rotateFor)) {
        float dt = world().clock().deltaTime;
        turned += std::abs(speed) * dt;
        node().rotateLocal({0, speed * dt, 0});
        co_await nextFrame();
    }
    isActing = false;
}

void NPCActionsManger::Talk(const std::string& say) {
    if (tb) tb->Say(say);
}

void NPCActionsManger::stopTalking() {
    if (tb) tb->stopSaying();
}

void NPCActionsManger::ResetAllMovements() {
    ActingNode.clear();
    stopAllRoutines();
    // A stopped routine never reaches its own release of the lock, so without this line no later
    // action would start.
    isActing = false;
    isLooping = false;
    if (anim && !lastACtiveAnim.empty()) anim->setBool(lastACtiveAnim, false);
}

} // namespace candy
