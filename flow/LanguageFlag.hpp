#pragma once
// A flag that shows the language the game speaks (GameLanguage), for a child who knows the flag
// before the word: on the main menu's button to the grown-ups' corner, and in the corner itself.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Sprite;

class LanguageFlag : public Behaviour {
  public:
    std::vector<Ref<Sprite>> flags; // one a language, in GameLanguage::kCodes order
    int shown = -1;                 // code-set: the place of the language shown

    static void bind(ClassBuilder<LanguageFlag>& c);
    void onEnable() override;
};

} // namespace candy
