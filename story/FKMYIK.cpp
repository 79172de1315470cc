/*
 * Plays arm gestures by tweening each hand's node between its lowered and raised local positions.
 * The left hand also controls which pickables are visible: they appear when a raise completes and
 * disappear as soon as lowering is asked for. The cash register gesture is a chain of pressPhase
 * calls, each started by the completion of the one before.
 */
#include "story/FKMYIK.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

namespace candy {

void FKMYIK::bind(ClassBuilder<FKMYIK>& c) {
    c.field("ObjectInLeftHand", &FKMYIK::ObjectInLeftHand);
    c.field("initPosL", &FKMYIK::initPosL);
    c.field("finalPosL", &FKMYIK::finalPosL);
    c.field("ObjectInRightHand", &FKMYIK::ObjectInRightHand);
    c.field("initPosR", &FKMYIK::initPosR);
    c.field("finalPosR", &FKMYIK::finalPosR);
    c.field("pickables", &FKMYIK::pickables);
    c.op("RasieUpL", &FKMYIK::RasieUpL, {"index"});
    c.op("DownHandL", &FKMYIK::DownHandL);
    c.op("DownHandR", &FKMYIK::DownHandR);
    c.op("ResetMove", &FKMYIK::ResetMove);
    c.op("RegistarUse", &FKMYIK::RegistarUse);
}

// Entry 0 is shown together with the chosen one, so index 2 shows entries 0 and 2. An index out of
// range is logged and falls back to entry 0; with an empty list nothing is shown.
void FKMYIK::showHeld(int index) {
    if (index < 0 || static_cast<size_t>(index) >= pickables.size()) {
        logError(fmt::format("FKMYIK: no held object {} (the hand has {})", index, pickables.size()));
        index = 0;
    }
    if (!pickables.empty() && pickables[0]) pickables[0]->setActive(true);
    if (!pickables.empty() && pickables[index]) pickables[index]->setActive(true);
}

void FKMYIK::RasieUpL(int index) {
    if (Node* hand = ObjectInLeftHand.get()) {
        // The callback holds this, so the tween is linked to this component's lifetime. Without a
        // hand node there is no tween to wait for, and the object is shown at once.
        Tween::localMoveTo(*hand, finalPosL, kHandSeconds)
            .onComplete([this, index] { showHeld(index); })
            .linkTo(*this);
    } else {
        showHeld(index);
    }
}

// Expects an earlier raise to have finished: that tween is not stopped here, and its completion
// shows the held object.
void FKMYIK::DownHandL() {
    for (auto& p : pickables)
        if (p) p->setActive(false);
    if (Node* hand = ObjectInLeftHand.get()) Tween::localMoveTo(*hand, initPosL, kHandSeconds);
}

void FKMYIK::DownHandR() {
    if (Node* hand = ObjectInRightHand.get()) Tween::localMoveTo(*hand, initPosR, kHandSeconds);
}

void FKMYIK::ResetMove() {
    DownHandR();
    DownHandL();
}

void FKMYIK::pressPhase(bool raise, std::function<void()> then) {
    Node* left = ObjectInLeftHand.get();
    Node* right = ObjectInRightHand.get();
    TweenHandle r, l;
    if (raise) {
        if (right) r = Tween::localMoveTo(*right, finalPosR, kPressSeconds);
        if (left) l = Tween::localMoveTo(*left, finalPosL, kPressSeconds);
    } else {
        if (left) l = Tween::localMoveTo(*left, initPosL, kPressSeconds);
        if (right) r = Tween::localMoveTo(*right, initPosR, kPressSeconds);
    }
    if (!then) return;
    // Raising phases go on when the left hand is up, lowering ones when the right hand is down.
    TweenHandle& pacer = raise ? l : r;
    // If the pacing hand has no node, its handle is inactive and the sequence ends with this
    // phase.
    if (pacer.isActive()) pacer.onComplete(std::move(then)).linkTo(*this);
}

// Up, down, up, down: four phases of 0.5 seconds, about 2 seconds in all. The empty function in
// the last one ends the chain.
void FKMYIK::RegistarUse() {
    pressPhase(
        true, [this] { pressPhase(false, [this] { pressPhase(true, [this] { pressPhase(false, {}); }); }); });
}

} // namespace candy
