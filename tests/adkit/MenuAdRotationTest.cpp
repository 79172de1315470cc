// The main menu's ad rotations, as the game ships them (levels/main_menu.json), played through the
// moments at which the game asks for ads: a level's start (once, or twice where the level also has
// a notification panel), each pause and the level's end. The network fills every request and caps
// nothing here, so what is checked is the rotation alone: a child sees at most one full-screen ad
// per level played, never two at consecutive moments.

#include "adkit/FacadeFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace candy;
using namespace candy::test;

namespace {

struct Level {
    int startCalls; // ShowSequence(0) when the level's screen (and its notification panel) appear
    int pauses;     // ShowSequence(1) at each pause
};

} // namespace

TEST(MenuAdRotations, AtMostOneFullscreenAdPerLevelAndNeverTwoInARow) {
    const std::vector<std::vector<Level>> runs = {
        {{2, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}},
        {{1, 3}, {1, 1}, {2, 4}, {1, 0}, {2, 2}},
        {{2, 5}, {2, 5}, {2, 5}, {1, 5}, {1, 5}},
        {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}},
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r));
        FacadeHarness h;
        h.install({{"ads.fill", "always"}});
        ASSERT_EQ(h.loadGameScene(0), "");
        h.w.frames(5);
        VorelSdk* sdk = VorelSdk::Instance(h.w.world());
        ASSERT_NE(sdk, nullptr);

        int moments = 0, ads = 0;
        bool lastShowed = false;
        // One moment: the call, then the ad (if any) plays out and everything loads again.
        auto moment = [&](int sequence) {
            const int before = h.ads().fullscreenShows;
            sdk->ShowSequence(sequence);
            for (int f = 0; f < 60 * 10 && (h.ads().fullscreenOpen || f < 30); ++f)
                h.w.frames(1);
            const bool showed = h.ads().fullscreenShows > before;
            EXPECT_FALSE(showed && lastShowed)
                << "two full-screen ads at consecutive moments, moment " << moments;
            lastShowed = showed;
            ++moments;
            return showed ? 1 : 0;
        };
        for (size_t l = 0; l < runs[r].size(); ++l) {
            const Level& level = runs[r][l];
            int shows = 0;
            for (int i = 0; i < level.startCalls; ++i)
                shows += moment(0);
            for (int i = 0; i < level.pauses; ++i)
                shows += moment(1);
            shows += moment(1); // the level is complete
            EXPECT_LE(shows, 1) << "level " << l << " of the run";
            ads += shows;
        }
        // The rotation still shows ads: not every level goes without.
        EXPECT_GT(ads, 0);
    }
}
