#pragma once
// The level-complete screen: unlocks the next level each time it is shown, and leads on; or, once
// the break reminder is reached (PlayTime), to the break scene, by itself after `breakAfter`
// seconds (the win celebrated first) or at once with any of its buttons.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class LevelCompleteManager : public Behaviour {
  public:
    std::string chime = "sounds/chime.wav"; // played when the screen shows: the level is won
    float breakAfter = 4;                   // seconds before a break that is due takes over
    static void bind(ClassBuilder<LevelCompleteManager>& c);
    void onEnable() override;
    void NextLevel();
    void Replay();
    void Home();

  private:
    bool isLastLevel();
    bool toBreak();
    bool finaleNext(); // the last level, whose next step is the finale
    Routine breakSoon();
};

} // namespace candy
