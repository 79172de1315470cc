#pragma once
// One queued action of a character; level data can pre-fill a queue with these records.

#include "story/NPCAction.hpp"

namespace candy {

template <class T> class ClassBuilder;

struct NPCActions {
    NPCAction act = NPCAction::Idle;
    float time = 0;  // seconds held; degrees for Rotate
    float speed = 0; // "Speed_f" for Move; degrees per second for Rotate

    NPCActions() = default;
    NPCActions(NPCAction _act, float _time, float _speed) : act(_act), time(_time), speed(_speed) {}
    static void bind(ClassBuilder<NPCActions>& c);
};

} // namespace candy
