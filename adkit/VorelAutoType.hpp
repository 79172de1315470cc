#pragma once
// A typewriter: writes a message into a text one character at a time, a frame and letterPause
// seconds (game time) apart. Typing into a text that is already being typed adds a second
// writer; both append their characters in turn.

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Text.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class VorelAutoType : public Behaviour {
  public:
    // --- level data ---
    float letterPause = 0.2f; // seconds between two characters

    // --- state ---
    std::string message; // the message being typed

    // Empties txt and types messg into it.
    void typeText(Ref<Text> txt, std::string messg);

    static void bind(ClassBuilder<VorelAutoType>& c);

  private:
    Routine TypeText(Ref<Text> txt);
};

} // namespace candy
