#pragma once
// The grown-ups' corner, reached from the main menu's flag through the grown-ups' gate: three big
// volume sliders (VolumeSlider), the language as six flags, the break reminder (off, 15, 30 or 45
// minutes, as clocks) and "start again", which clears every level's progress and stars after a
// second, picture-first confirmation (the round arrow, then yes or no), leaving Level 1 open.
// Choosing a language keeps it and brings the main menu back in that language.

#include "engine/core/Behaviour.hpp"

#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class GrownUpsCorner : public Behaviour {
  public:
    std::vector<Ref<Node>>
        languageMarks; // one a language (GameLanguage::kCodes order): shown on the one chosen
    std::vector<Ref<Node>> reminderMarks; // one a choice (PlayTime::kChoices order): shown on the one chosen
    Ref<Node> confirm;                    // the start-again question, hidden until asked for
    std::string language;                 // code-set: the language chosen
    int reminder = 0;                     // code-set: the break reminder, in minutes (0: off)

    static void bind(ClassBuilder<GrownUpsCorner>& c);
    void onStart() override;

    void chooseLanguage(std::string code);
    void chooseReminder(int minutes);
    void StartAgain();
    void yesStartAgain();
    void noStartAgain();
    void Back();

    // Every level's progress and stars gone, Level 1 open; the corner's own choices stay.
    static void clearProgress(World& world);

  private:
    void showChoices();
    static void pop(Node* node);
};

} // namespace candy
