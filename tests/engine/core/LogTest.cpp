// Whatever a line quotes from outside, it stays one line of bounded length, and the memory sink
// keeps a bounded number of them.

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace candy;

TEST(Log, EveryLineIsOneEscapedLineOfBoundedLength) {
    const std::string huge(20 * 1024 * 1024, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::string logged; // "" when the line is cut (checked below)
    } cases[] = {
        {"plain", "HTTP http://x/feed.xml: server answered 404",
         "HTTP http://x/feed.xml: server answered 404"},
        {"a forged error line", "starting thumb setting : a\nERROR: forged",
         "starting thumb setting : a\\nERROR: forged"},
        {"carriage return, tab, escape and delete", "a\rb\tc\x1b[2Jd\x7f", "a\\rb\\tc\\x1b[2Jd\\x7f"},
        {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
        {"words of other languages stay", "Süßigkeiten \xE2\x99\xA5", "Süßigkeiten \xE2\x99\xA5"},
        {"a hostile value of 20 MB", "Setting x: " + huge, ""},
        {"cut inside a character", std::string(Log::kMaxLineBytes - 1, 'a') + "\xE2\x99\xA5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log and sink for each case, so entry 0 is the line of this case alone.
        Log log;
        auto memory = std::make_shared<MemoryLogSink>();
        log.addSink(memory);
        log.error(c.text);
        ASSERT_EQ(memory->size(), 1u);
        const std::string line = memory->entries()[0].text;
        // The length 3 is given because the zero byte would otherwise end the literal and drop out
        // of the search.
        EXPECT_EQ(line.find_first_of(std::string("\n\r\0", 3)), std::string::npos);
        // The limit applies to the kept text; the 64 leaves room for the cut marker, which takes
        // 22 bytes when 3 bytes are cut and 29 when the number has eight digits.
        EXPECT_LE(line.size(), Log::kMaxLineBytes + 64);
        if (!c.logged.empty()) {
            EXPECT_EQ(line, c.logged);
        } else {
            EXPECT_NE(line.find(" more bytes cut]"), std::string::npos) << "the cut is marked";
            // Twelve characters cover "Setting x: " and the first x of the value, so the cut must
            // come off the end and leave the start readable.
            EXPECT_EQ(line.substr(0, 12), c.text.substr(0, 12));
        }
    }
    // The cut leaves whole characters only: the heart that did not fit is left out whole.
    EXPECT_EQ(Log::oneLine(std::string(Log::kMaxLineBytes - 1, 'a') + "\xE2\x99\xA5"),
              std::string(Log::kMaxLineBytes - 1, 'a') + "\xE2\x80\xA6 [3 more bytes cut]");
}

TEST(Log, TheMemorySinkKeepsTheLatestLinesAndCountsAll) {
    MemoryLogSink memory(3);
    for (int i = 0; i < 5; ++i)
        memory.write(LogLevel::Line, "line " + std::to_string(i));
    EXPECT_EQ(memory.size(), 3u);
    EXPECT_EQ(memory.written(), 5u);
    EXPECT_EQ(memory.entries().front().text, "line 2");
    EXPECT_FALSE(memory.contains("line 1"));
    EXPECT_EQ(memory.since(4).size(), 1u);
    EXPECT_EQ(memory.since(0).size(), 3u) << "lines gone are skipped";
    EXPECT_EQ(memory.since(9).size(), 0u);
    memory.clear();
    // Clearing does not restart the count. The next line is number 5, so a reader that remembered
    // position 5 before the clear still finds it.
    EXPECT_EQ(memory.written(), 5u);
    memory.write(LogLevel::Line, "after");
    ASSERT_EQ(memory.since(5).size(), 1u);
    EXPECT_EQ(memory.since(5)[0].text, "after");
}
