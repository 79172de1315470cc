#pragma once
// A character's speech bubble: opens with a line of text, closes when asked.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class Image;
class Text;

class ThoughtBouble : public Behaviour {
  public:
    Ref<Text> RefernceOfOBJTEX; // the text inside the bubble
    Ref<Image> RefernceOfIMAGE; // the bubble's picture (level data only)
    Ref<Animator> anim;         // fetched by code: triggers "show" and "hide"

    static void bind(ClassBuilder<ThoughtBouble>& c);
    void onStart() override;
    void Say(const std::string& toSay);
    void stopSaying();

  private:
    Animator* animator();
};

} // namespace candy
