#pragma once
// The gentle end of play time: once the break reminder a grown-up set in the corner has been
// reached, the next won level leads here instead of on. A friend waves goodbye and says the
// line (shown and spoken, again now and then); the big button asks a grown-up through the gate,
// who takes the child back to the main menu, where play time counts from nothing again.

#include "engine/core/Behaviour.hpp"

#include <cstdint>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class Text;

class TimeForABreak : public Behaviour {
  public:
    Ref<Animator> waver; // the friend who waves goodbye
    std::string line;    // said and shown in `caption`
    std::string lineKey; // in the string table: `line` in the player's language
    Ref<Text> caption;
    float sayAgain = 12;  // seconds before the line is said again
    Ref<Node> doneButton; // the grown-up's button: it bounces now and then
    int said = 0;         // code-set: how many times the line was said

    static void bind(ClassBuilder<TimeForABreak>& c);
    void onStart() override;
    void onDisable() override;
    // Asks a grown-up through the gate; once passed, back to the main menu with play time new.
    void Done();

  private:
    Routine tell();
    void stopSpeech();
    std::uint32_t speech_ = 0;
};

} // namespace candy
