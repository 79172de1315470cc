/*
 * Checks that analytics calls become lines of JSON in a file under the data directory, and that
 * the client keeps its counts when it has no file or cannot write one. Each test builds its own
 * world, and a test that wants a file installs the platform with a directory before it asks for
 * the client. Results are read back from the file, the script root or the world's log.
 */
#include "ScratchDir.hpp"

#include "engine/ads/AnalyticsClient.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace candy;
using candy::test::TestWorld;

TEST(AnalyticsClient, EachCallIsOneJsonLineInTheDataDirectory) {
    const auto dir = test::scratchDir();
    TestWorld w;
    w->service<Platform>().install(Settings::defaults(), dir.string());
    auto& analytics = w->service<AnalyticsClient>();
    EXPECT_EQ(analytics.file(), (dir / "analytics.jsonl").string());

    analytics.logEvent("MainMenu");
    analytics.setUserGender(AnalyticsGender::Female);
    analytics.setUserBirthYear(2016);
    analytics.logEvent("Level \"1\"\nstart"); // quotes and line breaks stay inside one line

    // The client is still alive here, so each call must have reached the disk by the time it
    // returns. A raw line break in the last name would split its record and make the parse fail;
    // escaped, four calls give four lines.
    std::istringstream in(test::readFile(dir / "analytics.jsonl"));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"call", "event"}, {"name", "MainMenu"}}));
    EXPECT_EQ(lines[1], (nlohmann::json{{"call", "userGender"}, {"gender", "Female"}}));
    EXPECT_EQ(lines[2], (nlohmann::json{{"call", "userBirthYear"}, {"year", 2016}}));
    EXPECT_EQ(lines[3]["name"], "Level \"1\"\nstart");

    // A second run appends to the same file.
    TestWorld again;
    again->service<Platform>().install(Settings::defaults(), dir.string());
    again->service<AnalyticsClient>().logEvent("Again");
    EXPECT_NE(test::readFile(dir / "analytics.jsonl").find("\"Again\""), std::string::npos);
}

TEST(AnalyticsClient, ScriptRootShowsCountsAndTheLastEventWithoutADataDirectory) {
    TestWorld w;
    auto& analytics = w->service<AnalyticsClient>();
    EXPECT_EQ(analytics.file(), "");
    analytics.logEvent("A");
    analytics.logEvent("B");
    analytics.setUserGender(AnalyticsGender::Male);

    const ScriptRoots::Root* root = w->service<ScriptRoots>().find("analytics");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->info, nullptr);
    // Three calls were made but only the two events count, and the gender call leaves the last
    // event at "B".
    EXPECT_EQ(root->info->field("eventCount")->read(root->object), 2);
    EXPECT_EQ(root->info->field("lastEvent")->read(root->object), "B");
    EXPECT_EQ(root->info->field("gender")->read(root->object), "Male");
    // Having no data directory is a normal state, so it must not log anything.
    EXPECT_TRUE(w.log().entries().empty());
}

TEST(AnalyticsClient, AnUnwritableFileIsReportedOnce) {
    const auto dir = test::scratchDir();
    TestWorld w;
    // Opening a folder for writing fails even for root, which a file without write permission
    // would not ensure.
    std::filesystem::create_directories(dir / "analytics.jsonl"); // a folder where the file should be
    w->service<Platform>().install(Settings::defaults(), dir.string());
    auto& analytics = w->service<AnalyticsClient>();
    // Drops whatever setting up the world logged, so that the count below covers the two events
    // alone.
    w.log().clear();
    analytics.logEvent("A");
    analytics.logEvent("B");
    auto entries = w.log().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    EXPECT_EQ(analytics.state().eventCount, 2);
}
