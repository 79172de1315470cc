#pragma once
// The pause menu: resume, replay and home, with the pause ad calls each time it is shown.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class GamePauseManagment : public Behaviour {
  public:
    static void bind(ClassBuilder<GamePauseManagment>& c);
    void onEnable() override;
    void Resume();
    void Reply();
    void Home();
};

} // namespace candy
