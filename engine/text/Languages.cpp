/*
 * Holds the table of supported languages and picks one from a locale text or the environment,
 * falling back to English.
 */
#include "engine/text/Languages.hpp"

#include <array>
#include <cctype>
#include <cstdlib>

namespace candy {

namespace {

// languageIndex() returns positions here, so reordering changes them. Some names are split because
// a hex escape would swallow a following "a" or "e".
constexpr std::array<Language, 6> kLanguages{{
    {"en", "en", "English"},
    {"de", "de", "Deutsch"},
    {"fr", "fr",
     "Fran\xc3\xa7"
     "ais"},
    {"es", "es", "Espa\xc3\xb1ol"},
    {"pt-BR", "pt-br", "Portugu\xc3\xaas"},
    {"tr", "tr",
     "T\xc3\xbcrk\xc3\xa7"
     "e"},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::span<const Language> languages() {
    return kLanguages;
}

// Matches exactly, so "pt-br" finds nothing; null means unsupported.
const Language* findLanguage(std::string_view code) {
    for (const Language& l : kLanguages)
        if (l.code == code) return &l;
    return nullptr;
}

int languageIndex(std::string_view code) {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].code == code) return static_cast<int>(i);
    return -1;
}

// "de_AT.UTF-8" is cut to "de_AT", then "de". An unsupported language such as "C" gives an empty
// string.
std::string languageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; a tag's "-" is taken as the "_".
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t cut = locale.find_first_of("_-");
    const std::string lang = lower(locale.substr(0, cut));
    if (lang.empty()) return {};
    // Portuguese is spoken here as in Brazil, whatever the territory.
    if (lang == "pt") return "pt-BR";
    for (const Language& l : kLanguages)
        if (l.code == lang) return lang;
    return {};
}

// A null env means std::getenv. An empty or unsupported LC_ALL falls through to LANG.
std::string systemLanguage(const char* (*env)(const char*)) {
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = env ? env(name) : std::getenv(name);
        if (!value) continue;
        if (std::string code = languageOfLocale(value); !code.empty()) return code;
    }
    return "en";
}

} // namespace candy
