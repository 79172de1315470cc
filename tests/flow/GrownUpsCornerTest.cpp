#include "flow/GrownUpsCorner.hpp"

#include "engine/platform/PersistentStore.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "flow/GameLanguage.hpp"
#include "flow/PlayTime.hpp"
#include "flow/SceneChain.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace candy;
using candy::test::TestWorld;

namespace {
void configure(TestWorld& w) {
    std::string error;
    ASSERT_TRUE(w->service<SceneLoader>().configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                                                    std::string(CANDY_SOURCE_DIR) + "/assets", error))
        << error;
}
} // namespace

// Start again: every level's progress and stars go, the last level's "next" key too, and Level 1
// is open; the grown-ups' own choices stay.
TEST(GrownUpsCorner, StartAgainClearsEveryLevelAndKeepsTheChoices) {
    TestWorld w;
    configure(w);
    PersistentStore& s = store(w.world());
    for (int n = 1; n <= 11; ++n)
        s.setInt(prefs::levelKey(n), 1);
    for (int n = 1; n <= 10; ++n)
        s.setInt(prefs::starsKey(n), 3);
    s.setInt(prefs::kLevelToLoad, 7);
    s.setInt(GameLanguage::kStoreKey, 2);
    s.setInt(PlayTime::kReminderKey, 30);
    s.setInt("audio.music", 40);
    s.save();
    GrownUpsCorner::clearProgress(w.world());
    EXPECT_EQ(s.getInt(prefs::levelKey(1), 0), 1);
    for (int n = 2; n <= 11; ++n)
        EXPECT_FALSE(s.hasKey(prefs::levelKey(n))) << n;
    for (int n = 1; n <= 10; ++n)
        EXPECT_FALSE(s.hasKey(prefs::starsKey(n))) << n;
    EXPECT_FALSE(s.hasKey(prefs::kLevelToLoad));
    EXPECT_EQ(s.getInt(GameLanguage::kStoreKey, -1), 2);
    EXPECT_EQ(s.getInt(PlayTime::kReminderKey, -1), 30);
    EXPECT_EQ(s.getInt("audio.music", -1), 40);
    EXPECT_TRUE(w.log().contains("progress cleared: only Level 1 is open"));
}

// Only the offered choices are kept; anything else is refused with one line and changes nothing,
// and a value in the store that no choice gives reads as no reminder.
TEST(GrownUpsCorner, OnlyTheOfferedChoicesAreKept) {
    TestWorld w;
    PlayTime& time = w->service<PlayTime>();
    struct Reminder {
        int minutes;
        bool kept;
    } reminders[] = {{15, true}, {0, true}, {45, true}, {30, true}, {20, false}, {-15, false}, {60, false}};
    int now = 0;
    for (const Reminder& r : reminders) {
        SCOPED_TRACE(r.minutes);
        EXPECT_EQ(time.setReminderMinutes(r.minutes), r.kept);
        if (r.kept) now = r.minutes;
        EXPECT_EQ(time.reminderMinutes(), now);
    }
    store(w.world()).setInt(PlayTime::kReminderKey, 7);
    EXPECT_EQ(time.reminderMinutes(), 0);
    EXPECT_FALSE(time.breakDue());

    struct Language {
        const char* code;
        int index; // -1: refused
    } languages[] = {{"de", 1},     {"pt-BR", 4}, {"tr", 5}, {"en", 0},
                     {"pt_BR", -1}, {"EN", -1},   {"", -1},  {"nl", -1}};
    int chosen = 0;
    for (const Language& l : languages) {
        SCOPED_TRACE(l.code);
        EXPECT_EQ(GameLanguage::choose(w.world(), l.code), l.index >= 0);
        if (l.index >= 0) chosen = l.index;
        EXPECT_EQ(GameLanguage::current(w.world()), chosen);
    }
    store(w.world()).setInt(GameLanguage::kStoreKey, 99);
    EXPECT_EQ(GameLanguage::current(w.world()), 0) << "a place past the six reads as English";
}

// Play time counts game time from the start, and from nothing again after a break.
TEST(GrownUpsCorner, PlayTimeCountsGameTimeAndStartsAgainAfterABreak) {
    TestWorld w;
    PlayTime& time = w->service<PlayTime>();
    time.setReminderMinutes(15);
    w.frames(60 * 60 * 15 - 60);
    EXPECT_FALSE(time.breakDue());
    w.frames(61);
    EXPECT_TRUE(time.breakDue());
    time.restart();
    EXPECT_FALSE(time.breakDue());
    EXPECT_LT(time.seconds(), 0.01);
    w.frames(60);
    EXPECT_NEAR(time.seconds(), 1.0, 0.02);
}
