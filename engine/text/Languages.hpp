#pragma once
// The languages the game speaks, and which one a system's locale names.
//
// The player's choice is kept in the store as "app.language", the position of the language in
// languages() (0 English, 1 German, ...): the store holds integers, and the order never changes
// (a new language goes at the end).

#include <span>
#include <string>
#include <string_view>

namespace candy {

struct Language {
    std::string_view code;  // as settings and the table folders name it: "en", "pt-BR"
    std::string_view voice; // the espeak-ng voice (the browser's speech takes the same tag)
    std::string_view name;  // in the language itself
};

std::span<const Language> languages();
// The language of `code`, or null for one the game does not have.
const Language* findLanguage(std::string_view code);
// Its place in languages(), -1 for none.
int languageIndex(std::string_view code);

// The language a locale names ("de_DE.UTF-8" -> "de", "pt_BR" -> "pt-BR", "fr" -> "fr"); empty for
// one the game does not have ("C", "ja_JP.UTF-8").
std::string languageOfLocale(std::string_view locale);
// The system's language from LC_ALL, then LANG (the first that names a language the game has), else
// English. `env` reads a variable (null when unset): the process environment when not given.
std::string systemLanguage(const char* (*env)(const char*) = nullptr);

} // namespace candy
