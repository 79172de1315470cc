#pragma once
// The language the game speaks, as the grown-ups' corner chooses it and the main menu's flag shows
// it: one of six, kept in the store as "app.language" (its place in kCodes, so that the store keeps
// integers only; the order never changes). A run given the setting app.language (a code) speaks
// that; else the store's choice stands, else English.

#include <array>
#include <string>
#include <string_view>

namespace candy {

class World;

class GameLanguage {
  public:
    static constexpr const char* kStoreKey = "app.language";
    static constexpr std::array<std::string_view, 6> kCodes = {"en", "de", "fr", "es", "pt-BR", "tr"};

    // The place of `code` in kCodes, or -1.
    static int indexOf(std::string_view code);
    // The place in kCodes of the language now chosen.
    static int current(World& world);
    static std::string currentCode(World& world);
    // Keeps `code` in the store; false (one error line, nothing kept) for a code not in kCodes.
    static bool choose(World& world, std::string_view code);
};

} // namespace candy
