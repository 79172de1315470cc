#pragma once
// Level 2, the building order: a builder walks over to the two people who want a candy shop
// on their plot, they talk, and behind a fade the player's camera and controls take over.
// The director does nothing after the hand-over; the goal volume ends the level.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class NPCActionsManger;
class StoryPath;
class fadeOnCall;

class LevelDirector2 : public Behaviour {
  public:
    std::vector<Ref<NPCActionsManger>> proActors; // 0 the builder, 1 and 2 the two who order
    Ref<fadeOnCall> fader;
    Ref<Node> instructions; // hidden until the hand-over
    Ref<Node> controlsRig;  // hidden until the hand-over
    Ref<Node> freeCamera;   // hidden until the hand-over
    // The level's walks, by name: "builder.toOwners", the builder's walk over to the two.
    Ref<StoryPath> paths;

    static void bind(ClassBuilder<LevelDirector2>& c);
    void onStart() override;
    Routine proLog();

  private:
    NPCActionsManger* actor(size_t k) const;
};

} // namespace candy
