#pragma once
// The main menu: play, rate, more games, the grown-ups' corner (behind the gate, from the flag of
// the language the game speaks) and the exit confirmation.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class mainMenuManager : public Behaviour {
  public:
    Ref<Node> ExitScreen; // the exit confirmation panel, hidden until asked for

    static void bind(ClassBuilder<mainMenuManager>& c);
    void onCreate() override;

    void play();
    void Rate();
    void exitButton();
    void yesExit();
    void noExit();
    void MoreGames();
    void GrownUps();

    // The store page listing all apps of the publisher's developer account.
    static std::string moreGamesURL(const std::string& storeHost, const std::string& account);
};

// Percent-encodes every character that a URL query value cannot hold as it is.
std::string escapeQueryValue(const std::string& value);

} // namespace candy
