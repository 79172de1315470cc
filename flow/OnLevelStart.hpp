#pragma once
// Shows and hides groups of nodes a few seconds (of game time) after the level starts: first
// every node of ShowAtStart, then every node of HideAtStart, so one listed in both ends hidden.

#include "engine/core/Behaviour.hpp"

#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class OnLevelStart : public Behaviour {
  public:
    float delay = 5;
    std::vector<Ref<Node>> ShowAtStart;
    std::vector<Ref<Node>> HideAtStart;
    int percentage_size = 0;           // kept for the level designer; nothing reads it
    std::vector<std::string> Missions; // kept for the level designer; nothing reads it

    static void bind(ClassBuilder<OnLevelStart>& c);
    void onStart() override;
    void LateStart();
};

} // namespace candy
