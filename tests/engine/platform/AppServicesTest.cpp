/*
 * Tests the application services against in-memory settings and a log whose entries can be read
 * back. The fixture gives each test fresh settings, log and services, with the browser turned off,
 * so opening an address only shows in the return value, the list of opened addresses and the log.
 * The screen test also needs SDL's video subsystem, which it starts and stops itself.
 */
#include "engine/platform/AppServices.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Settings.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

using namespace candy;

namespace {

struct AppServicesTest : testing::Test {
    AppServicesTest() {
        log.addSink(sink);
        // Tests must never start a browser.
        settings.set("app.openUrlInBrowser", false);
    }
    // Settings and log must stay declared before the services built from them: members are made in
    // this order and destroyed in reverse. The constructor body runs after all of them exist, so
    // it can already use the sink.
    Settings settings;
    Log log;
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
    AppServices app{settings, log};
};

} // namespace

TEST_F(AppServicesTest, OpensOnlyWebAndStoreAddresses) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://play.example.com/store/apps/details?id=com.candyshop.builders", true},
        {"HTTPS://Example.com", true},
        {"market://details?id=com.candyshop.builders", true},
        {"amzn://apps/android?p=com.candyshop.builders", true},
        {"itms-apps://itunes.example.com/app/id123", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http://x\n", false},
        {"", false},
        {"ftp://example.com", false},
        {" http://example.com", false},
        {"http://exa mple.com", false},
        {"http://x\tcalc", false},
        {std::string("http://x\0y", 10), false},
        {"https:", false},
        {"https:example.com", false},
        {"http:///path-without-host", false},
        {"market:", false},
        {"httpx://example.com", false},
        {"-http://example.com", false},
        {"ht tp://example.com", false},
        {"intent://details#Intent;scheme=market;end", false},
    };
    std::vector<std::string> expectedOpened;
    size_t refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(AppServices::isOpenable(c.url), c.allowed);
        // With the browser off, an allowed address still returns true and is recorded, so the
        // answer can be compared with the plain check above.
        EXPECT_EQ(app.openURL(c.url), c.allowed);
        if (c.allowed)
            expectedOpened.push_back(c.url);
        else
            ++refused;
    }
    EXPECT_EQ(app.openedURLs(), expectedOpened);

    const auto entries = sink->entries();
    // As many entries as refusals also means that allowed addresses log nothing.
    ASSERT_EQ(entries.size(), refused);
    for (const auto& e : entries) {
        EXPECT_EQ(e.level, LogLevel::Error);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(e.text.rfind("Refused to open address: ", 0), 0u) << e.text;
        // One log line per refusal, whatever the address held.
        EXPECT_EQ(e.text.find_first_of(std::string("\n\r\t\0", 4)), std::string::npos) << e.text;
    }
    // The doubled backslash stands for one in the log: the line break appears as a backslash and
    // an n, the zero byte below as \x00.
    EXPECT_TRUE(sink->contains("Refused to open address: http://x\\n"));
    EXPECT_TRUE(sink->contains("Refused to open address: http://x\\x00y"));
}

TEST_F(AppServicesTest, IdentityFollowsSettingsAndDateCanBeFixed) {
    EXPECT_EQ(app.bundleIdentifier(), "com.candyshop.builders");
    EXPECT_EQ(app.platformName(), "Android");
    EXPECT_FALSE(app.isDevelopmentBuild());
    // The services were built before this change, so they must read the setting when asked and not
    // keep a copy from construction.
    settings.set("app.developmentBuild", true);
    EXPECT_TRUE(app.isDevelopmentBuild());

    EXPECT_TRUE(app.setToday({2024, 2, 29}));
    EXPECT_EQ(app.today(), (Date{2024, 2, 29}));
    // One date for each rule: 29 February outside a leap year, months 13 and 0, a 31st in a 30-day
    // month, and year 0. None may replace the date set before, as the check after the loop shows.
    for (Date bad :
         {Date{2023, 2, 29}, Date{2024, 13, 1}, Date{2024, 0, 10}, Date{2024, 4, 31}, Date{0, 1, 1}}) {
        EXPECT_FALSE(app.setToday(bad)) << bad.year << "-" << bad.month << "-" << bad.day;
    }
    EXPECT_EQ(app.today(), (Date{2024, 2, 29}));

    EXPECT_FALSE(app.quitRequested());
    // Quitting only raises a flag; the process runs on, or the next line would not be reached.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(AppServicesTest, KeepingTheScreenAwakeTurnsTheSystemScreenSaverOffAndBackOn) {
    // SDL's dummy video driver has no screen, but it keeps the screen-saver switch as a real
    // one does.
    const bool hadVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // SDL picks its video driver at start-up, so the hint has to come before the init call. If
    // video already runs, its driver is left alone.
    if (!hadVideo) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL turns the screen saver off by default when video starts, so it is turned on here to make
    // the later "off" a real change.
    SDL_EnableScreenSaver();
    EXPECT_EQ(app.screenSleepTimeout(), AppServices::kSleepSystem);
    app.setScreenSleepTimeout(AppServices::kSleepNever);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(app.screenSleepTimeout(), AppServices::kSleepNever);
    app.setScreenSleepTimeout(AppServices::kSleepSystem);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // SDL counts subsystem starts, so this undoes only the start above and leaves video that was
    // already running in place.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!hadVideo) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
