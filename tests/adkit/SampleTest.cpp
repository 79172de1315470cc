/*
 * Drives the demonstration panel through its button methods and checks what reaches its labels,
 * the log, the analytics state and the ad client. In the first two tests the facade is built
 * before the panel, because the panel reports its screen and user through it in its first frame;
 * the last test runs the panel with no facade at all. newLines() hands over the lines logged since
 * its previous call, so a bare call discards what the setup logged.
 */
#include "FacadeFixture.hpp"

#include "adkit/Sample.hpp"
#include "engine/core/Input.hpp"

using namespace candy;
using namespace candy::test;

namespace {

// The demonstration panel with its labels and confirmation panel.
struct SamplePanel {
    Sample* sample = nullptr;
    Text* counter = nullptr;
    Text* rewarded = nullptr;
    Node* done = nullptr;
    explicit SamplePanel(TestWorld& w) {
        Node* n = w.node("Sample");
        // Kept inactive until the labels and the confirmation panel are assigned, so Sample first
        // becomes active with its references in place.
        n->setActive(false);
        counter = w.node("Counter", n)->addComponent<Text>();
        rewarded = w.node("Money", n)->addComponent<Text>();
        done = w.node("Done", n);
        done->setActive(false);
        sample = n->addComponent<Sample>();
        sample->text = counter;
        sample->txtRewarded = rewarded;
        sample->pnDone = done;
        n->setActive(true);
    }
};

} // namespace

TEST_F(FacadeTest, SampleSendsItsScreenAndUserAtStartAndCountsClicks) {
    facade([](VorelSdk& s) {
        s.adSequences = {sequence({AdNetwork::EMPTY}, AdNetwork::EMPTY, AdNetwork::EMPTY, false)};
    });
    newLines();
    SamplePanel p(w);
    w.frames(1);
    const AnalyticsState& analytics = w->service<AnalyticsClient>().state();
    const int year = w->service<Platform>().app().today().year;
    EXPECT_EQ(analytics.events, Lines{"Main Menu"});
    EXPECT_EQ(analytics.gender, "Male");
    EXPECT_EQ(analytics.birthYear, year - 28);
    EXPECT_EQ(newLines(), Lines{"Gender set : Male Birth year: " + std::to_string(year - 28)});
    EXPECT_EQ(p.rewarded->text, "0");

    for (int i = 0; i < 3; ++i) {
        p.sample->ButtonClick();
        // The label shows the count before the click, the analytics event the count after it: the
        // first click writes 0 but sends "Level : 1".
        EXPECT_EQ(p.counter->text, " Button Clicked " + std::to_string(i));
        EXPECT_TRUE(p.done->activeSelf());
        p.sample->resetDone();
        EXPECT_FALSE(p.done->activeSelf());
    }
    EXPECT_EQ(p.sample->count, 3);
    EXPECT_EQ(analytics.events, (Lines{"Main Menu", "Level : 1", "Level : 2", "Level : 3"}));
    // Each click asked the facade for sequence 0.
    EXPECT_EQ(newLines(), (Lines{"0", "EMPTY", "0", "EMPTY", "0", "EMPTY"}));

    p.sample->money = 25;
    w.frames(1);
    EXPECT_EQ(p.rewarded->text, "25");
}

TEST_F(FacadeTest, SampleButtonsReachTheFacadeAndTheEscapeKeyReloads) {
    facade([](VorelSdk& s) {
        s.adSequences = {sequence({AdNetwork::EMPTY}, AdNetwork::EMPTY, AdNetwork::EMPTY, false),
                         sequence({AdNetwork::VORELINTERSTITIAL}, AdNetwork::EMPTY, AdNetwork::EMPTY, false)};
    });
    SamplePanel p(w);
    w.frames(1);
    newLines();
    p.sample->btnReward();
    // VORELINTERSTITIAL stands only in sequence 1, so that is the one the button asked for; the
    // logged 0 is not the sequence's number.
    EXPECT_EQ(newLines(), (Lines{"rewarded video", "0", "VORELINTERSTITIAL"}));
    p.sample->btnShowNative();
    w.frames(2);
    EXPECT_TRUE(ads().native.visible);
    p.sample->btnHideNative();
    EXPECT_FALSE(ads().native.visible);
    p.sample->btnOpenStore();
    EXPECT_EQ(newLines(), (Lines{"OnAdLoaded event received.", "Level Up"}));

    w->input().tapKey("Escape");
    w.frames(3);
    const Lines lines = newLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Reloading Level");
    // One tap reloads once, although three frames pass after it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Reloading Level"), 1);
}

TEST(Sample, WithoutAFacadeTheButtonsStillAnswerAndSkipTheAdCalls) {
    TestWorld w;
    SamplePanel p(w);
    w.frames(1);
    p.sample->ButtonClick();
    p.sample->ButtonClick();
    p.sample->btnReward();
    p.sample->btnShowNative();
    p.sample->btnHideNative();
    EXPECT_EQ(p.counter->text, " Button Clicked 1");
    EXPECT_TRUE(p.done->activeSelf());
    EXPECT_EQ(w->service<AnalyticsClient>().state().eventCount, 0);
    // Showing and hiding the native view without a facade logs nothing, so the reward button's
    // line is still the last.
    EXPECT_EQ(w.log().entries().back().text, "rewarded video");
}
