#pragma once
// A won level's celebration on its level-complete screen: confetti bursts over the screen, a
// cheer plays and the stars the win earned fly one by one into their places; only then do the
// screen's buttons take taps. A full-screen ad that opened with the screen is waited out first,
// so that the child sees it all.
//
// The stars are kept per level in the store under "stars" + N (the best so far, 1 to 3), beside
// the unlock keys "level" + N, which it leaves alone. Shown again, the screen celebrates again.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <map>
#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class CanvasGroup;

class WinCelebration : public Behaviour {
  public:
    std::vector<Ref<Node>> stars; // the star pictures where they land, left to right (up to three)
    int earned = 3;               // stars this win gives, 1 to 3
    Ref<CanvasGroup> buttons;     // the screen's buttons: they take no taps while it celebrates
    Ref<Node> confetti;           // shown at the start (its particle systems play), before the camera
    float confettiDistance = 8;   // metres in front of the main camera
    std::string cheer = "sounds/cheer.wav";
    std::string starSound = "sounds/star.wav";
    Vector2 flyFrom{0, 420};  // where the stars set off, from their places (user-interface units)
    float flyTime = 0.45f;    // seconds of one star's flight
    float starGap = 0.35f;    // seconds between the stars setting off
    float holdTime = 0.5f;    // seconds after the last star lands before the buttons answer
    bool celebrating = false; // code-set
    int starsShown = 0;       // code-set: stars that have set off so far

    static void bind(ClassBuilder<WinCelebration>& c);
    void onEnable() override;
    void onDisable() override;

  private:
    Routine celebrate();
    void keepStars();
    void placeConfetti();
    void setButtons(bool on);
    // The buttons give a little bounce as they come alive.
    void popButtons();

    std::vector<Vector2> homes_;               // the stars' places, read the first time
    std::map<ObjectId, Vector3> buttonScales_; // by node id, read the first time
};

} // namespace candy
