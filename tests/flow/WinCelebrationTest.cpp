/*
 * Plays a level-complete celebration from start to end: stars come out in turn while the buttons
 * stay dead, the best result goes into the store, and an open full-screen ad holds everything
 * back. A fixture writes and loads a small level whose complete screen starts hidden. Setting that
 * screen active starts the show, so anything that it should find, such as stored stars or an open
 * ad, has to be in place first.
 */
#include "flow/WinCelebration.hpp"

#include "engine/ads/AdClient.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectLayout.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <array>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Level 1 (build index 3): a level-complete screen with a next button, three stars and confetti.
struct WonLevel {
    TestWorld w;
    WinCelebration* party = nullptr;
    Button* next = nullptr;
    std::array<Node*, 3> stars{};
    int clicks = 0;

    // The earned count is pasted into the scene's JSON, so it goes through the same loading as
    // level data and may lie outside one to three.
    explicit WonLevel(int earned = 3) {
        auto dir = test::scratchDir();
        test::writeFile(dir / "scenes.json", R"({"scenes": ["menu.json", "select.json", "loading.json",
            "one.json"], "levels": {"first": 3, "last": 3}})");
        for (const char* f : {"menu.json", "select.json", "loading.json"})
            test::writeFile(dir / f, R"({"nodes": []})");
        // "Complete" is inactive in the data, which keeps the celebration from starting until
        // win() is called.
        test::writeFile(dir / "one.json", R"({"nodes": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]},
            {"name": "UI", "components": [{"class": "Canvas"}], "children": [
              {"name": "Complete", "active": false, "components": [{"class": "RectLayout"},
                {"class": "WinCelebration", "fields": {"stars": ["#s0", "#s1", "#s2"], "earned": )" +
                                              std::to_string(earned) + R"(,
                  "buttons": "#panel/CanvasGroup", "confetti": "#confetti"}}],
               "children": [
                {"name": "Panel", "id": "panel", "components": [{"class": "RectLayout"}, {"class": "CanvasGroup"}],
                 "children": [{"name": "Next", "components": [{"class": "RectLayout"}, {"class": "Image"},
                                                              {"class": "Button"}]}]},
                {"name": "Star0", "id": "s0", "components": [{"class": "RectLayout",
                  "fields": {"anchoredPosition": [-150, -200]}}, {"class": "Image"}]},
                {"name": "Star1", "id": "s1", "components": [{"class": "RectLayout",
                  "fields": {"anchoredPosition": [0, -230]}}, {"class": "Image"}]},
                {"name": "Star2", "id": "s2", "components": [{"class": "RectLayout",
                  "fields": {"anchoredPosition": [150, -200]}}, {"class": "Image"}]},
                {"name": "Confetti", "id": "confetti", "active": false,
                 "components": [{"class": "ParticleSystem"}]}]}]}]})");
        auto& loader = w->service<SceneLoader>();
        std::string error;
        EXPECT_TRUE(loader.configure(dir.string(), "", error)) << error;
        EXPECT_TRUE(loader.loadImmediately(3));
        party = w->find("UI/Complete")->getComponent<WinCelebration>();
        next = w->find("UI/Complete/Panel/Next")->getComponent<Button>();
        // The listener holds this object's address, so the fixture must not be copied or moved
        // after construction.
        next->addListener([this] { ++clicks; });
        for (int i = 0; i < 3; ++i)
            stars[static_cast<size_t>(i)] = w->find("UI/Complete/Star" + std::to_string(i));
    }

    // The scene data does not hide the star nodes, so the count tells how many have set off only
    // once the celebration has started.
    int starsOut() const {
        int n = 0;
        for (Node* s : stars)
            n += s->activeSelf() ? 1 : 0;
        return n;
    }
    PersistentStore& store() { return w->service<Platform>().store(); }
    void win() { party->node().setActive(true); }
};

} // namespace

TEST(WinCelebration, StarsFlyInOneByOneAndOnlyThenTheButtonsAnswer) {
    WonLevel l;
    l.win();
    l.w.frames(1);
    EXPECT_TRUE(l.party->celebrating);
    EXPECT_TRUE(l.w->find("UI/Complete/Confetti")->activeSelf());
    // The stars set off in turn, a gap apart, and a tap meanwhile does nothing.
    std::array<int, 3> setOff{-1, -1, -1};
    // The limit of 600 frames, ten seconds, makes a celebration that never ends fail the checks
    // below instead of hanging the test.
    int frame = 0;
    for (; l.party->celebrating && frame < 600; ++frame) {
        // Notes the first frame at which a star is seen active; -1 marks one not yet seen.
        for (size_t i = 0; i < 3; ++i)
            if (setOff[i] < 0 && l.stars[i]->activeSelf()) setOff[i] = frame;
        // Clicks on every frame of the show, so a single moment of live buttons would raise the
        // count.
        l.next->click();
        l.w.frames(1);
    }
    EXPECT_EQ(l.clicks, 0);
    EXPECT_EQ(setOff[0], 0);
    // The gap is in seconds and the world runs 60 frames a second, hence the factor; the margin
    // allows for rounding to whole frames.
    EXPECT_NEAR(setOff[1] - setOff[0], l.party->starGap * 60, 1.5);
    EXPECT_NEAR(setOff[2] - setOff[1], l.party->starGap * 60, 1.5);
    // Three stars have two gaps between them. The last one sets off after both, then flies and is
    // held, so its flight and hold end the show.
    const float whole = 2 * l.party->starGap + l.party->flyTime + l.party->holdTime;
    EXPECT_NEAR(frame, whole * 60, 2);
    // Landed where they belong, full size; the next button now answers.
    EXPECT_EQ(l.stars[1]->getComponent<RectLayout>()->anchoredPosition(), (Vector2{0, -230}));
    EXPECT_NEAR(l.stars[2]->localScale().x, 1, 1e-4);
    l.next->click();
    EXPECT_EQ(l.clicks, 1);
    // The buttons come alive with a little bounce, back to their size.
    EXPECT_GT(l.next->node().localScale().x, 1.05f);
    l.w.seconds(0.4);
    EXPECT_NEAR(l.next->node().localScale().x, 1, 1e-4);
    // The level's stars are kept; its unlock keys are not this screen's business.
    EXPECT_EQ(l.store().getInt("stars1", 0), 3);
    // The fallback of -1 coming back shows that no "level2" key was written.
    EXPECT_EQ(l.store().getInt("level2", -1), -1);

    // Shown again, it celebrates again from the start; left half-way, the buttons still answer.
    l.party->node().setActive(false);
    l.win();
    l.w.frames(2);
    EXPECT_TRUE(l.party->celebrating);
    // The earlier run ended with three stars out; one after two frames shows that the others were
    // hidden again.
    EXPECT_EQ(l.starsOut(), 1);
    EXPECT_FALSE(l.next->isInteractable());
    l.party->node().setActive(false);
    // Leaving mid-show must not keep the buttons locked, as the end of the show that would unlock
    // them never came. It is read from the group itself, since the screen is now inactive.
    EXPECT_TRUE(l.w->find("UI/Complete/Panel")->getComponent<CanvasGroup>()->interactable);
}

// What flies and what is kept can differ: with 3 stored and 1 earned, one star flies but 3 stays.
// Out-of-range counts are brought into one to three: 7 gives 3, and 0 gives 1.
TEST(WinCelebration, TheStoreKeepsEachLevelsBestWinOfOneToThreeStars) {
    struct Case {
        int stored; // -1: none yet
        int earned;
        int kept;
        int flown;
    } cases[] = {{-1, 3, 3, 3}, {-1, 1, 1, 1}, {1, 2, 2, 2}, {3, 1, 3, 1}, {-1, 7, 3, 3}, {-1, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", earned " << c.earned);
        WonLevel l(c.earned);
        // Written before win(), so the celebration finds the older result when it compares.
        if (c.stored >= 0) l.store().setInt("stars1", c.stored);
        l.win();
        l.w.seconds(3);
        EXPECT_FALSE(l.party->celebrating);
        EXPECT_EQ(l.store().getInt("stars1", 0), c.kept);
        EXPECT_EQ(l.starsOut(), c.flown);
    }
}

TEST(WinCelebration, AFullScreenAdThatOpensWithTheScreenIsWaitedOut) {
    WonLevel l;
    AdClient& ads = l.w->service<AdClient>();
    AdClientConfig config;
    // The ad is ready after one frame and would stay open for 100 seconds, far beyond the waits
    // here, so it closes when the test closes it.
    config.loadFrames = 1;
    config.fullscreenCloseSeconds = 100;
    ads.configure(config);
    auto ad = ads.createInterstitial("unit");
    ad->load(AdRequest::plain());
    // Loading takes frames, so the ad can be shown only after these; it then opens before win(),
    // and the celebration begins with it already up.
    l.w.frames(2);
    ad->show();
    l.win();
    l.w.seconds(3);
    // If the ad were already gone, the checks below would prove nothing, so the test stops here.
    ASSERT_TRUE(ads.fullscreenAdOpen());
    EXPECT_TRUE(l.party->celebrating);
    // Three seconds are enough for a whole celebration in the test above; no star out means that
    // the time under the ad does not count.
    EXPECT_EQ(l.starsOut(), 0);
    EXPECT_FALSE(l.w->find("UI/Complete/Confetti")->activeSelf());
    ads.closeFullscreenAd();
    l.w.frames(2);
    EXPECT_EQ(l.starsOut(), 1);
    l.w.seconds(3);
    EXPECT_FALSE(l.party->celebrating);
    EXPECT_EQ(l.starsOut(), 3);
}
