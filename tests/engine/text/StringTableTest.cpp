// The string tables: the player's language with English beneath it, one line for each missing
// text, tables that cannot be read named, the language chosen again at each refresh.

#include "engine/text/StringTable.hpp"

#include "engine/platform/ScratchDir.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace candy;
using namespace candy::test;

namespace {

// Makes the language's folder when needed. The temporary stream closes with the statement, so a
// table is complete before it is read.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The log's texts in order, without their levels, so a whole log can be compared with a list.
std::vector<std::string> lines(TestWorld& w) {
    std::vector<std::string> out;
    for (const auto& e : w.log().entries())
        out.push_back(e.text);
    return out;
}

// English has three texts, German two of them.
std::string tables() {
    // "tap.bucket" is left out of the German table, and the tests of a missing translation rely on
    // that.
    const auto dir = scratchDir();
    write(dir / "en" / "common.json", R"({"strings": {"menu.play": "Play", "tap.bucket": "bucket"}})");
    write(dir / "en" / "level_01.json", R"({"strings": {"level1.hello": "Hello!"}})");
    write(dir / "de" / "common.json", R"({"strings": {"menu.play": "Spielen"}})");
    write(dir / "de" / "level_01.json", R"({"strings": {"level1.hello": "Hallo!"}})");
    return dir.string();
}

} // namespace

TEST(StringTable, ThePlayersLanguageWithEnglishBeneathOneLinePerMissingKey) {
    TestWorld w;
    StringTable& t = w->service<StringTable>();
    t.setFolder(tables());
    // No language has been set yet, and English is what is used until then.
    EXPECT_EQ(t.text("menu.play"), "Play");
    t.setLanguage("de");
    EXPECT_EQ(t.text("menu.play"), "Spielen");
    EXPECT_EQ(t.text("level1.hello"), "Hallo!");
    // Asks the English table whatever language is set.
    EXPECT_EQ(t.english("level1.hello"), "Hello!");
    EXPECT_EQ(t.voice(), "de");
    w.log().clear();
    EXPECT_EQ(t.text("tap.bucket"), "bucket");
    // Asked a second time to show that the missing text is logged once for its key, not at each
    // use.
    EXPECT_EQ(t.text("tap.bucket"), "bucket");
    EXPECT_EQ(lines(w), std::vector<std::string>{"no de text for \"tap.bucket\"; English shown"});
    w.log().clear();
    // With no text anywhere the key itself is shown, so a caller gets something to draw. find
    // gives null for the same key, which lets a caller tell the two apart, and it adds no line of
    // its own.
    EXPECT_EQ(t.text("tap.nothing"), "tap.nothing");
    EXPECT_EQ(t.find("tap.nothing"), nullptr);
    EXPECT_EQ(lines(w), std::vector<std::string>{"no text for \"tap.nothing\" in any table"});
}

TEST(StringTable, AnUnknownLanguageIsEnglishWithAnErrorLine) {
    TestWorld w;
    StringTable& t = w->service<StringTable>();
    t.setFolder(tables());
    t.setLanguage("xx");
    t.setLanguage("xx"); // as each scene load asks again
    EXPECT_EQ(t.language(), "en");
    EXPECT_EQ(t.text("menu.play"), "Play");
    // Two requests, one line: the same unknown code is not reported again.
    ASSERT_EQ(lines(w).size(), 1u);
    EXPECT_NE(lines(w)[0].find("no language \"xx\""), std::string::npos);
}

// Each case adds one faulty table beside the good ones. The good texts still have to be served,
// and the log has to hold exactly one line with the file's name and the fault.
TEST(StringTable, ATableThatCannotBeReadIsNamedAndTheOthersServe) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {R"({"strings": {"a": 3}})", "strings.a: expected a text, got number"},
        {R"({"strings": ["a"]})", "strings: expected an object of texts by key"},
        {R"({"strings": {"a": "x")", "expected a JSON object"},
        {R"({"strings": {"menu.play": "again"}})",
         "strings.menu.play: the key is given already in common.json"},
    };
    for (const auto& c : cases) {
        TestWorld w;
        const std::string dir = tables();
        // The name sorts behind common.json, and the last case expects that file to have given
        // "menu.play" first: "Play" stays and "again" is refused.
        write(std::filesystem::path(dir) / "en" / "zz_broken.json", c.text);
        StringTable& t = w->service<StringTable>();
        t.setFolder(dir);
        EXPECT_EQ(t.text("menu.play"), "Play") << c.text;
        const auto got = lines(w);
        ASSERT_EQ(got.size(), 1u) << c.text;
        EXPECT_NE(got[0].find("zz_broken.json: "), std::string::npos) << got[0];
        EXPECT_NE(got[0].find(c.says), std::string::npos) << got[0];
    }
}

TEST(StringTable, EachRefreshAsksTheChooserAgain) {
    TestWorld w;
    StringTable& t = w->service<StringTable>();
    t.setFolder(tables());
    std::string chosen = "de";
    // Holds chosen by reference, so an assignment below is seen at the next refresh without
    // setting the chooser again. The string has to live as long as the table may ask.
    t.setChooser([&chosen] { return chosen; });
    t.refresh();
    EXPECT_EQ(t.text("menu.play"), "Spielen");
    chosen = "en";
    EXPECT_EQ(t.text("menu.play"), "Spielen"); // until the next scene load
    t.refresh();
    EXPECT_EQ(t.text("menu.play"), "Play");
}
