#pragma once
// A character's speech bubble: opens with a line of text, closes when asked. It may also show a
// picture beside the line (what a character asks for, for a child who cannot read yet).
//
// While it shows, the bubble stays whole on the screen: where its place over the character would
// put it past an edge of the picture, or under the level's title and pause button along the top,
// it slides in just enough (and back over the character once there is room again).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class Image;
class Sprite;
class Text;

class ThoughtBouble : public Behaviour {
  public:
    Ref<Text> RefernceOfOBJTEX; // the text inside the bubble
    Ref<Image> RefernceOfIMAGE; // the bubble's picture (level data only)
    Ref<Animator> anim;         // fetched by code: triggers "show" and "hide"
    Ref<Image> picture;         // optional: the picture beside the text, on a node of its own
    // The character's voice (espeak-ng pitch 0 to 100, words a minute); 0 picks one from the
    // character's name, so that characters sound different without level data.
    float voicePitch = 0;
    float voiceSpeed = 0;
    bool keepOnScreen = true;
    float topInset = 0.21f;  // share of the screen's height kept clear along the top
    float edgeInset = 0.02f; // share of the screen's width (sides) and height (bottom) kept clear

    static void bind(ClassBuilder<ThoughtBouble>& c);
    void onStart() override;
    // Opens the bubble with the line; a picture shown with the line before goes away.
    void Say(const std::string& toSay);
    // Shows `sprite` beside the current line, until the next line (nothing without a picture
    // slot or a sprite).
    void ShowPicture(Ref<Sprite> sprite);
    void stopSaying();
    void onDisable() override;
    void onLateUpdate() override;

    // Says the open line once more in the character's voice, for a child who did not act on it;
    // the bubble and its text stay as they are. Nothing when the bubble is closed or empty.
    void SayAgain();
    // Opened by Say and not closed since (by stopSaying, or the character leaving).
    bool isOpen() const { return open_; }
    // The game time of the last Say, to tell which of several open bubbles spoke last.
    double saidAt() const { return saidAt_; }
    // The line is still being spoken.
    bool speaking() const;

  private:
    Animator* animator();
    void stopSpeech();
    // Where the bubble goes so that it is whole on screen, as a local position.
    Vector3 placeOnScreen(Vector3 home) const;
    void speak(const std::string& line);
    std::uint32_t speech_ = 0;
    bool open_ = false;
    double saidAt_ = 0;
    Vector3 home_;   // its place over the character, as the level data gave it
    Vector3 placed_; // the local position it was last given here
    bool homeKnown_ = false;
};

} // namespace candy
