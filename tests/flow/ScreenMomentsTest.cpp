// Moments that only show on the screen, watched as the child would see them: the instruction
// panel's animation playing, a fade's cover frame by frame, and the ads that the level start, the
// pause menu and the level-complete screen ask the facade for, read from the ad network's record
// of what it showed.

#include "adkit/FacadeFixture.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "flow/GamePauseManagment.hpp"
#include "flow/InGameUIManager.hpp"
#include "flow/LevelCompleteManager.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/fadeOnCall.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace candy;
using namespace candy::test;

namespace {

// The panel's appearance as level data gives it: hidden, shown for half a second on "show", then
// hidden again.
const char* kPanel = R"({
  "assets": [{"id": "ctl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "show", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Hidden"},
        {"name": "Shown", "clip": {"length": 0.5, "tracks": []}}],
      "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "show", "mode": "If"}]},
                      {"from": "Shown", "to": "Hidden", "hasExitTime": true, "exitTime": 1}]}]}}],
  "nodes": [{"name": "Panel", "components": [
    {"class": "Animator", "fields": {"controller": "#ctl"}}, {"class": "NotificationSystem"}]}]
})";

} // namespace

TEST(ScreenMoments, EveryShowPlaysTheInstructionPanelsAppearance) {
    TestWorld w;
    loadSceneText(w, kPanel);
    auto* anim = w->find("Panel")->getComponent<Animator>();
    w.frames(2);
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    for (int show = 0; show < 3; ++show) {
        SCOPED_TRACE(show);
        // Callers reach the panel through its registered instance, as the directors do.
        ASSERT_NE(NotificationSystem::Instance(w.world()), nullptr);
        NotificationSystem::Instance(w.world())->Show();
        w.frames(1);
        EXPECT_EQ(anim->currentStateName(), "Shown");
        w.seconds(1);
        EXPECT_EQ(anim->currentStateName(), "Hidden");
    }
}

// Faded in over 2 s and out over 2 s: the cover's alpha climbs by 1/120 a frame from the call,
// is full 119 frames after it, falls by as much from there, and the cover goes 240 frames
// after the call, not before.
TEST(ScreenMoments, AFadeCoversAndClearsFrameByFrame) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        TestWorld w;
        Node* cover = w.node("Cover");
        cover->addComponent<RectLayout>();
        auto* image = cover->addComponent<Image>();
        image->color = {0.2f, 0.1f, 0.3f, 1};
        auto* fade = w.node("Fader")->addComponent<fadeOnCall>();
        fade->fadeImage = cover;
        fade->timetoFadeOut = 0.5f;
        w.seconds(1); // the level's opening fade is over
        ASSERT_FALSE(cover->activeSelf());
        w->clock().timeScale = timeScale; // real time: the same while paused
        fade->timetoFadeIN = 2;
        fade->timetoFadeOut = 2;
        fade->PlayAnim();
        EXPECT_TRUE(cover->activeSelf());
        struct Sample {
            int frame; // after the call
            bool shown;
            float alpha;
        } samples[] = {
            {0, true, 1 / 120.0f},     {59, true, 0.5f},  {118, true, 119 / 120.0f}, {119, true, 1},
            {121, true, 118 / 120.0f}, {179, true, 0.5f}, {238, true, 1 / 120.0f},   {239, true, 0}};
        int at = 0;
        for (const Sample& s : samples) {
            w.frames(s.frame - at);
            at = s.frame;
            EXPECT_EQ(cover->activeSelf(), s.shown) << "frame " << s.frame;
            EXPECT_NEAR(image->color.a, s.alpha, 2e-3) << "frame " << s.frame;
            EXPECT_FLOAT_EQ(image->color.r, 0.2f);
        }
        w.frames(1);
        EXPECT_FALSE(cover->activeSelf()) << "240 frames after the call";
    }
}

namespace {

constexpr AdNetwork INTER = AdNetwork::ADMOBINTERSTITIAL;
constexpr AdNetwork HOUSE = AdNetwork::ADMOBHOUSEINTERSTITIAL;
constexpr AdNetwork EMPTY = AdNetwork::EMPTY;

// A facade whose sequence 0 shows the interstitial and sequence 1 the house interstitial, so the
// ads shown say which sequence was asked for; neither skips its first turn.
struct AdMoments : FacadeHarness {
    AdMoments() {
        facade([](VorelSdk& s) {
            s.adSequences = {sequence({INTER}, EMPTY, EMPTY, false), sequence({HOUSE}, EMPTY, EMPTY, false)};
            s.admobBanner = true;
        });
        w.frames(2); // every ad kind loaded
    }
    // Shows `panel`, lets the ad it brings close and a new one load, and hides the panel again.
    void showOnce(Node* panel) {
        panel->setActive(true);
        w.seconds(2);
        panel->setActive(false);
        w.frames(2);
    }
    std::vector<std::string> shown() { return ads().shownUnits; }
};

} // namespace

TEST(ScreenMoments, PausingThreeTimesAsksForSequenceOneThreeTimes) {
    AdMoments a;
    Node* pause = a.w.node("PauseMenu");
    pause->setActive(false);
    pause->addComponent<GamePauseManagment>();
    for (int i = 1; i <= 3; ++i) {
        a.showOnce(pause);
        EXPECT_EQ(a.shown(), std::vector<std::string>(static_cast<size_t>(i), "gp-house")) << i;
        EXPECT_TRUE(a.ads().banner.visible);
    }
}

TEST(ScreenMoments, TheLevelCompleteScreenAsksForSequenceOneAfterTheLevelStartAskedForZero) {
    AdMoments a;
    Node* ui = a.w.node("LevelUI");
    ui->setActive(false);
    ui->addComponent<InGameUIManager>();
    a.w.node("Panel", ui)->addComponent<NotificationSystem>();
    Node* complete = a.w.node("Complete", ui);
    complete->setActive(false);
    complete->addComponent<LevelCompleteManager>();
    // The level's interface and its panel each make the level-start calls: the banner goes, and
    // sequence 0 is asked for twice (the second finds its interstitial still loading).
    ui->setActive(true);
    a.w.seconds(2);
    EXPECT_EQ(a.shown(), std::vector<std::string>{"gp-inter"});
    EXPECT_FALSE(a.ads().banner.visible);
    a.showOnce(complete);
    EXPECT_EQ(a.shown(), (std::vector<std::string>{"gp-inter", "gp-house"}));
    EXPECT_TRUE(a.ads().banner.visible);
}
