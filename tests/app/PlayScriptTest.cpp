/*
 * Tests the text side of play scripts without running a game: cutting a line into tokens, parsing
 * whole scripts, checking UTF-8, comparing values and splitting selectors. The functions are
 * called directly with short texts, most of them from tables, so a new case is usually one more
 * row. None of the tests share state.
 */
#include "app/PlayScript.hpp"
#include "app/ScriptRunner.hpp"
#include "app/Selector.hpp"

#include <gtest/gtest.h>

using namespace candy;

TEST(PlayScript, TokensKeepQuotesEscapesAndSelectorFilters) {
    std::vector<ScriptToken> t;
    // In the raw string the backslashes reach the tokenizer as written, so it is the tokenizer
    // that turns \" and \n into a quote and a line break. The note after # yields no token, which
    // leaves four: expect, the selector, == and the text.
    ASSERT_TRUE(tokenizeScriptLine(R"(expect @Candy{type="Red"}.orig == "a \"b\"\n c" # note)", t));
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].text, R"(@Candy{type="Red"}.orig)");
    // Quotes inside a selector's filter stay part of the word; only a token that is itself a
    // quoted text is marked as quoted.
    EXPECT_FALSE(t[1].quoted);
    EXPECT_EQ(t[3].text, "a \"b\"\n c");
    EXPECT_TRUE(t[3].quoted);
    EXPECT_FALSE(tokenizeScriptLine(R"(log "unterminated)", t));
}

TEST(PlayScript, BadLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1\njump X", "s.play:2: unknown command \"jump\""},
        {"tap", "s.play:1: \"tap\" takes 1 argument(s), got 0"},
        {"log \"x", "s.play:1: unterminated quoted text"},
        {"wait -1", "s.play:1: wait takes seconds from 0 to 3600 (an hour), got \"-1\""},
        {"wait nan", "s.play:1: wait takes seconds from 0 to 3600 (an hour), got \"nan\""},
        {"wait 1e10", "s.play:1: wait takes seconds from 0 to 3600 (an hour), got \"1e10\""},
        {"wait 1e999", "s.play:1: wait takes seconds from 0 to 3600 (an hour), got \"1e999\""},
        {"wait-frames 1e10",
         "s.play:1: wait-frames takes a whole number of frames from 0 to 216000, got \"1e10\""},
        {"wait-frames 2.5",
         "s.play:1: wait-frames takes a whole number of frames from 0 to 216000, got \"2.5\""},
        {"until scene == 1 timeout inf",
         "s.play:1: timeout takes seconds from 0 to 3600 (an hour), got \"inf\""},
        {"until-log \"x\" timeout -2",
         "s.play:1: timeout takes seconds from 0 to 3600 (an hour), got \"-2\""},
        {"drag A to B over 1e5", "s.play:1: over takes seconds from 0 to 3600 (an hour), got \"1e5\""},
        {"pointer nan 3", "s.play:1: pointer X Y takes two finite numbers (screen pixels)"},
        {"axis Horizontal nan", "s.play:1: axis NAME VALUE takes a finite number"},
        {"wait 1\nexpect-log \"caf\xe9\"", "s.play:2: a quoted text holds a byte that is not UTF-8 (0xe9)"},
        {"set A.B.text \"\xc0\xaf\"", "s.play:1: a quoted text holds a byte that is not UTF-8 (0xc0)"},
        {"expect A.name == \xff", "s.play:1: a word holds a byte that is not UTF-8 (0xff)"},
    };
    for (auto& c : cases) {
        PlayScript script;
        std::string error;
        // The name "s.play" is only a label for the messages: the script comes from the first
        // argument and no file is read.
        EXPECT_FALSE(PlayScript::parse(c.text, "s.play", script, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PlayScript, Utf8IsCheckedByTheLetter) {
    // The refused texts go beyond stray bytes: they include an overlong form, a surrogate, a value
    // past the end of Unicode and a sequence cut short. A check of lead bytes alone would let some
    // of them through.
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {"plain", true},     {"caf\xc3\xa9", true}, {"\xe2\x82\xac", true},  {"\xf0\x9f\x8d\xad", true},
        {"\xe9", false},     {"\xc0\xaf", false},   {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false},
        {"\xe2\x82", false}, {"\x80", false},
    };
    for (auto& c : cases) {
        size_t bad = 0;
        EXPECT_EQ(isUtf8(c.text, bad), c.ok) << c.text;
    }
}

TEST(PlayScript, ValuesCompareByTheirType) {
    // The right-hand side is a token, as a script would give it, and scriptValue turns it into a
    // value first. Unquoted 3 becomes a number and so differs from the text "3", while Donut is
    // the same text with or without quotes.
    struct Case {
        Json lhs;
        const char* op;
        ScriptToken rhs;
        bool holds;
    } cases[] = {
        {Json(0.1f), "==", {"0.1", false}, true},  // a float field against a decimal
        {Json(3), "==", {"3.00001", false}, true}, // within the tolerance
        {Json(3), "<", {"3.00001", false}, false}, // equal is not less
        {Json(2), ">=", {"2", false}, true},
        {Json("Donut"), "==", {"Donut", false}, true}, // enumeration member names
        {Json("Donut"), "==", {"Donut", true}, true},
        {Json("3"), "==", {"3", false}, false}, // a text is not a number
        {Json(true), "==", {"true", false}, true},
        {Json(true), "==", {"1", false}, false},
        {Json::array({1, 2, 3}), "==", {"[1, 2, 3.00001]", false}, true},
        {Json(nullptr), "==", {"null", false}, true},
    };
    // The tolerance reaches into lists: [1, 2, 3] equals [1, 2, 3.00001], just as 3 equals
    // 3.00001.
    for (auto& c : cases)
        EXPECT_EQ(compareValues(c.lhs, c.op, scriptValue(c.rhs)), c.holds)
            << c.lhs << " " << c.op << " " << c.rhs.text;
}

TEST(PlayScript, SelectorsSplitOnDotsAndIndexesOutsideFilters) {
    EXPECT_EQ(
        splitSelector("@DirectorLevel1.GameActors[0].tb.RefernceOfOBJTEX.text"),
        (std::vector<std::string>{"@DirectorLevel1", "GameActors", "[0]", "tb", "RefernceOfOBJTEX", "text"}));
    // The dot in "a.b" is inside the filter and does not split. The filter stays with its name,
    // while the index [2] becomes a part of its own.
    EXPECT_EQ(splitSelector(R"(@Candy{type="a.b"}[2].orig)"),
              (std::vector<std::string>{R"(@Candy{type="a.b"})", "[2]", "orig"}));
    // Slashes do not split either: the path to a node is one part.
    EXPECT_EQ(splitSelector("Canvas/Pause/Resume.Button.enabled"),
              (std::vector<std::string>{"Canvas/Pause/Resume", "Button", "enabled"}));
}
