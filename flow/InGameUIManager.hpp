#pragma once
// A level's user interface: the level-start ad calls and the pause button.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class InGameUIManager : public Behaviour {
  public:
    Ref<Node> pauseMenu; // the pause menu panel (with GamePauseManagment), hidden in the level data

    static void bind(ClassBuilder<InGameUIManager>& c);
    void onCreate() override;
    void onStart() override;
    void pause();
};

} // namespace candy
