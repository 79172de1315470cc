#pragma once
// Which language the game speaks: the setting app.language when a run is given one (--set
// app.language=de), else the player's choice kept in the store under "app.language" (the
// language's place in languages(); the grown-ups' corner writes it), else, at the very first
// start, the system's (LC_ALL, then LANG), which is then kept in the store.

#include <string>

namespace candy {

class PersistentStore;
class Settings;
class World;

// `systemCode` is the system's language (systemLanguage()).
std::string chosenLanguage(const Settings& settings, PersistentStore& store, const std::string& systemCode);

// Asks chosenLanguage() of the world's platform at each scene load.
void chooseLanguageAtEachLoad(World& world);

} // namespace candy
