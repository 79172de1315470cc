#pragma once
// Every text the player sees or hears, by key, in the player's language.
//
// The tables are level data: `folder`/CODE/*.json, one folder per language (levels/strings/en/,
// levels/strings/de/, ...), each file an object {"strings": {"level1.customer.askDonut": "...",
// ...}}, a file per level and one common to all. A key found in no table of the language falls
// back to English, with one log line naming the key; one that English lacks too reads as the key
// itself, with one error line. A table that cannot be read is named in an error line, with the
// JSON path and what was expected, and the rest still serve.
//
// The language is chosen again at every scene load (refresh), so a grown-up's change reaches the
// next scene. Main thread only.

#include "engine/core/World.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace candy {

class StringTable : public WorldService {
  public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    explicit StringTable(World& world) : world_(world) {}

    // Where the tables are; read at the first lookup.
    void setFolder(std::string folder);
    const std::string& folder() const { return folder_; }
    // The folder of a world that was given none (a scene folder of a test's own, which has no
    // tables beside it, still speaks with the game's): the game's levels/strings, set once by
    // whoever starts the process.
    static void setDefaultFolder(std::string folder);
    // Asked at every refresh for the language to use (a code of languages()).
    void setChooser(std::function<std::string()> choose) { choose_ = std::move(choose); }
    // Uses `code` from now on (an unknown code: English, with an error line).
    void setLanguage(std::string_view code);
    // Asks the chooser again: the scene loader calls it before each scene is built.
    void refresh();

    const std::string& language() const { return language_; }
    // The espeak-ng voice of the language.
    std::string_view voice() const;

    // The text in the player's language (see above for a missing one).
    const std::string& text(std::string_view key);
    // The English text, whatever the language: what log lines print.
    const std::string& english(std::string_view key);
    // As text(), but null (and no error line) for a key that English lacks too.
    const std::string* find(std::string_view key);

    // Reads the tables of one language: false, with `error` naming the file, when one cannot be
    // read (the others are still read). A missing folder is an empty table.
    static bool readLanguage(const std::string& folder, std::string_view code, Entries& out,
                             std::string& error);

  private:
    void load();
    const std::string* lookup(std::string_view key, bool englishOnly);
    const std::string& orKey(std::string_view key, const std::string* found);

    World& world_;
    std::string folder_;
    std::function<std::string()> choose_;
    std::string language_ = "en";
    std::string requested_ = "en";
    bool loaded_ = false;
    Entries chosen_, english_;
    Entries unknown_;                                // keys English lacks too, read as themselves
    std::set<std::string, std::less<>> toldMissing_; // one line per key
};

// The text of `key` in the player's language, from the world's table.
const std::string& localText(World& world, std::string_view key);

} // namespace candy
