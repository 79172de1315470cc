#pragma once
// The finale after the last level: the finished candy shop with everyone the child met in front
// of it, cheering, while fireworks of confetti burst one after another, the stars of every level
// shine on a row of the levels' pictures and the narrator says what the child did. Then on to the
// level selection, by itself after `duration` seconds or at once with the big button (GoOn).
//
// The stars under the pictures are the scene's LevelStars (the store's "stars" + N); this adds
// them up for play scripts.

#include "engine/core/Behaviour.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class Text;

class Finale : public Behaviour {
  public:
    std::vector<std::string> lines; // said one after another, each shown in `caption` and spoken
    // The lines' keys in the string table: at the start they give the lines in the player's
    // language (the lines level data gives are their English).
    std::vector<std::string> lineKeys;
    Ref<Text> caption;
    float lineTime = 3.5f;               // seconds each line shows
    std::vector<Ref<Animator>> cheerers; // everyone in front of the shop: they dance and wave in turn
    std::vector<Ref<Node>> fireworks;    // confetti bursts, shown one after another, again and again
    float burstGap = 1.1f;               // seconds between two bursts
    std::string cheer = "sounds/cheer.wav";
    std::string burstSound = "sounds/star.wav";
    Ref<Node> goOnButton; // the big button to the level selection: it bounces now and then
    float duration = 18;  // seconds before the level selection comes by itself
    int totalStars = 0;   // code-set: every level's stars added up
    int lineShown = -1;   // code-set: the line on show, -1 before the first
    int bursts = 0;       // code-set: fireworks so far

    static void bind(ClassBuilder<Finale>& c);
    void onStart() override;
    void onDisable() override;
    // To the level selection now.
    void GoOn();

  private:
    Routine tell();
    Routine celebrate();
    Routine bounce();
    void stopSpeech();
    std::uint32_t speech_ = 0;
    bool leaving_ = false;
};

} // namespace candy
