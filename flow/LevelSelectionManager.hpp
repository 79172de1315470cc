#pragma once
// The level selection: back to the main menu, or into the loading screen for a chosen level.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class LevelSelectionManager : public Behaviour {
  public:
    static void bind(ClassBuilder<LevelSelectionManager>& c);
    void backButton();
    // Each level button passes its level's build index (level N: N + 2).
    void selectedLevel(int buildIndex);
};

} // namespace candy
