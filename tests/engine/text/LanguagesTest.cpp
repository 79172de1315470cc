// Which language a system's locale names, and which one the game takes from the environment.

#include "engine/text/Languages.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace candy;

TEST(Languages, ALocaleNamesOneOfTheGamesLanguagesOrNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"},
        {"pt_BR", "pt-BR"},
        {"pt_PT.UTF-8", "pt-BR"},
        {"fr", "fr"},
        {"tr_TR@euro", "tr"},
        {"en_GB.UTF-8", "en"},
        {"es-419", "es"},
        {"ES_es", "es"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"ja_JP.UTF-8", ""},
        {"", ""},
        {"_DE", ""},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(languageOfLocale(locale), code) << locale;
}

namespace {
std::map<std::string, std::string> env;
const char* fromMap(const char* name) {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
}
} // namespace

TEST(Languages, TheSystemsLanguageComesFromLcAllThenLangElseEnglish) {
    const struct {
        std::map<std::string, std::string> vars;
        const char* want;
    } cases[] = {
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "tr_TR.UTF-8"}}, "tr"}, // a locale of no language: the next
        {{{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
        {{{"LANG", "ja_JP.UTF-8"}}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) {
        env = c.vars;
        EXPECT_EQ(systemLanguage(fromMap), c.want);
    }
}

TEST(Languages, StoredPlacesStayPut) {
    // The store keeps a language as its place in the list: the order is part of every saved game.
    const char* order[] = {"en", "de", "fr", "es", "pt-BR", "tr"};
    ASSERT_EQ(languages().size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(languageIndex(order[i]), static_cast<int>(i));
    EXPECT_EQ(languageIndex("xx"), -1);
    EXPECT_EQ(findLanguage("pt-BR")->voice, "pt-br");
}
