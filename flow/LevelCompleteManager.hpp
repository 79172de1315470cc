#pragma once
// The level-complete screen: unlocks the next level each time it is shown, and leads on.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class LevelCompleteManager : public Behaviour {
  public:
    std::string chime = "sounds/chime.wav"; // played when the screen shows: the level is won
    static void bind(ClassBuilder<LevelCompleteManager>& c);
    void onEnable() override;
    void NextLevel();
    void Replay();
    void Home();

  private:
    bool isLastLevel();
};

} // namespace candy
