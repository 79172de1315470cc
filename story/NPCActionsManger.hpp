#pragma once
// Plays a character's queue of timed actions, one after the other, through its animation
// state machine, and lets it talk through its speech bubble. It never moves the character
// itself: walking is the animation's job; only the Rotate action turns it.

#include "engine/core/Behaviour.hpp"
#include "story/NPCActions.hpp"

#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class ThoughtBouble;

class NPCActionsManger : public Behaviour {
  public:
    Ref<ThoughtBouble> tb;
    std::vector<NPCActions> ActingNode; // the queue; its first record starts next
    bool isLooping = false;             // every started action is appended again
    Ref<Animator> anim;                 // fetched by code
    bool isActing = false;
    std::string lastACtiveAnim; // bool parameter of the last bool action started

    static void bind(ClassBuilder<NPCActionsManger>& c);
    void onStart() override;
    void onUpdate() override;

    void PerformeAct(NPCActions act);
    Routine AnimateActionsBoolBased(std::string AnimationName, float time);
    Routine AnimateActionsfloatBased(std::string AnimationName, float floatVal, float time);
    Routine AnimateActionsRotate(float rotateFor, float speed);
    void Talk(const std::string& say);
    void stopTalking();
    void ResetAllMovements();

    // Appends an action (directors use this; level data fills ActingNode directly).
    void append(NPCAction act, float time, float speed) { ActingNode.emplace_back(act, time, speed); }
};

} // namespace candy
