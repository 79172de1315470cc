#pragma once
// Level 3, walls and windows: the level data reports a wall or a window put in place; each
// advances the building by one stage, and after a window a camera ride circles the finished
// shop before the level-complete screen.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Animator;

class levelDirector3 : public Behaviour {
  public:
    Ref<Node> window;
    Ref<Node> window2;
    Ref<Node> LevelComplete;
    Ref<Node> cam1; // the closing camera; its animation's trigger "walls" is the ride
    Ref<Node> cam2; // the camera in use during play
    Ref<Animator> buildAnim;

    static void bind(ClassBuilder<levelDirector3>& c);
    void placedwall();
    void placedWindow();
    void NextTrigger();
    Routine GameComplete();

  private:
    void showWindows();
};

} // namespace candy
