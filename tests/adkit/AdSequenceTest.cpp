/*
 * Checks how the facade picks the next ad of a sequence, skips a first request, falls over when an
 * ad fails and handles odd ids and counts. Each test sets up sequences through the facade, calls
 * ShowSequence and compares the new log lines, often with the client's counters. A show logs the
 * count already moved on, then the network it picked: from count 0 in a list of two, it logs 1 and
 * shows entry 0. A bare newLines() call drops the lines logged so far.
 */
#include "FacadeFixture.hpp"

using namespace candy;
using namespace candy::test;

namespace {

constexpr AdNetwork INTER = AdNetwork::ADMOBINTERSTITIAL;
constexpr AdNetwork HOUSE = AdNetwork::ADMOBHOUSEINTERSTITIAL;
constexpr AdNetwork VOREL = AdNetwork::VORELINTERSTITIAL;
constexpr AdNetwork VIDEO = AdNetwork::ADMOBREWARDEDVIDEO;
constexpr AdNetwork EMPTY = AdNetwork::EMPTY;

// Stands in for the cross-promotion overlay.
struct CountingOverlay : CrossPromoOverlay {
    int shows = 0;
    void showVorelAds() override { ++shows; }
    void requestVorelAds() override {}
};

// Builds the overlay under the template root, with its component on a child node. The static flag
// limits registration to once per process, because the registry is shared and outlives one test's
// world.
Node* overlayTemplate(TestWorld& w) {
    static bool registered = false;
    auto& registry = ClassRegistry::instance();
    if (!registered) registry.add<CountingOverlay>("CountingOverlay");
    registered = true;
    Node* tpl = w->createNode("CrossPromo", w->templateRoot());
    Node* panel = w->createNode("Panel", tpl);
    registry.addComponent(*panel, *registry.find("CountingOverlay"));
    return tpl;
}

int overlayShows(VorelSdk& sdk) {
    auto* overlay = dynamic_cast<CountingOverlay*>(sdk.crossPromo.get());
    // The -1 tells a missing overlay apart from one that was never shown.
    return overlay ? overlay->shows : -1;
}

} // namespace

TEST(AdSequenceRecord, IsFirstReadsTrueOnceAndCountReadsAndWrites) {
    AdSequence s;
    EXPECT_TRUE(s.skipFirst);
    // Reading the flag uses it up, which is why two identical calls in a row give different
    // answers.
    EXPECT_TRUE(s.IsFirst());
    EXPECT_FALSE(s.IsFirst());
    s.Count(3);
    EXPECT_EQ(s.Count(), 3);
}

TEST_F(FacadeTest, SkipFirstShowsNothingOnceThenRotates) {
    VorelSdk* sdk = facade([](VorelSdk& s) {
        s.adSequences = {sequence({INTER, HOUSE}, EMPTY, EMPTY, true)};
    });
    w.frames(1);
    newLines();

    sdk->ShowSequence(0);
    EXPECT_EQ(newLines(), Lines{});
    // The skipped request leaves the count alone, so the rotation still begins with entry 0 on the
    // next call.
    EXPECT_EQ(sdk->adSequences[0].count, 0);
    EXPECT_EQ(ads().interstitialShows, 0);

    sdk->ShowSequence(0);
    EXPECT_EQ(newLines(), (Lines{"1", "ADMOBINTERSTITIAL"}));
    w.seconds(1); // the interstitial closes; its replacement loads

    sdk->ShowSequence(0);
    // Entry 1 is the last of two, so the count wraps from 1 to 0.
    EXPECT_EQ(newLines(), (Lines{"0", "ADMOBHOUSEINTERSTITIAL"}));
    EXPECT_EQ(ads().shownUnits, (Lines{"gp-inter", "gp-house"}));
}

// A list of one wraps to 0 on each show, hence the same count line throughout; the skipped call
// logs nothing at all.
TEST_F(FacadeTest, SkipIsDecidedOnlyWhileSkipFirstIsSet) {
    VorelSdk* sdk = facade([](VorelSdk& s) { s.adSequences = {sequence({VOREL}, EMPTY, EMPTY, false)}; });
    sdk->ShowSequence(0);
    EXPECT_EQ(newLines(), (Lines{"0", "VORELINTERSTITIAL"}));
    // The first-request flag was never read, so turning skipFirst on now still skips once.
    sdk->adSequences[0].skipFirst = true;
    sdk->ShowSequence(0);
    EXPECT_EQ(newLines(), Lines{});
    sdk->ShowSequence(0);
    EXPECT_EQ(newLines(), (Lines{"0", "VORELINTERSTITIAL"}));
}

TEST_F(FacadeTest, InterstitialAndOverlayAlternate) {
    Node* tpl = overlayTemplate(w);
    VorelSdk* sdk = facade([&](VorelSdk& s) {
        s.adSequences = {sequence({INTER, VOREL}, EMPTY, EMPTY, false)};
        s.VorelCrossPromo = tpl;
    });
    w.frames(1);
    newLines();
    sdk->ShowSequence(0);
    sdk->ShowSequence(0);
    // Both calls take a turn from the same count: entry 0 logs 1, then entry 1 wraps it to 0.
    EXPECT_EQ(newLines(), (Lines{"1", "ADMOBINTERSTITIAL", "0", "VORELINTERSTITIAL"}));
    EXPECT_EQ(ads().interstitialShows, 1);
    EXPECT_EQ(overlayShows(*sdk), 1);
}

TEST_F(FacadeTest, FailOverRules) {
    struct Case {
        const char* name;
        AdNetwork current, failOver, failOver2;
        Lines lines;
        int interstitialRequests; // made by the show attempts of this one ShowSequence
        int rewardedRequests;
    } cases[] = {
        {"overlay covers a failed interstitial; failOver2 is left alone",
         INTER,
         VOREL,
         HOUSE,
         {"0", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL", "fail over result True"},
         1,
         0},
        {"failOver equal to the failing kind tries nothing",
         INTER,
         INTER,
         HOUSE,
         {"0", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL"},
         1,
         0},
        {"failOver2 equal to failOver is not tried twice",
         INTER,
         HOUSE,
         HOUSE,
         {"0", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL", "fail over result False"},
         2,
         0},
        {"failOver2 is tried after a failed failOver",
         INTER,
         HOUSE,
         VIDEO,
         {"0", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL", "fail over result False"},
         2,
         1},
        {"EMPTY as failOver always succeeds",
         VIDEO,
         EMPTY,
         HOUSE,
         {"0", "ADMOBREWARDEDVIDEO", "Failed: ADMOBREWARDEDVIDEO", "fail over result True"},
         0,
         1},
        {"house interstitial falling over to the video, then the interstitial",
         HOUSE,
         VIDEO,
         INTER,
         {"0", "ADMOBHOUSEINTERSTITIAL", "Failed: ADMOBHOUSEINTERSTITIAL", "fail over result False"},
         2,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, so neither the count nor the requests of one case reach
        // the next.
        FacadeHarness h;
        h.install({{"ads.fill", "never"}});
        VorelSdk* sdk = h.facade(
            [&](VorelSdk& s) { s.adSequences = {sequence({c.current}, c.failOver, c.failOver2, false)}; });
        h.w.frames(1);
        h.newLines();
        // The facade has already made requests while starting up. Taking the totals here leaves
        // only those of the one ShowSequence call in the differences below.
        const int interstitials = h.ads().interstitialRequests;
        const int videos = h.ads().rewardedRequests;
        sdk->ShowSequence(0);
        EXPECT_EQ(h.newLines(), c.lines);
        EXPECT_EQ(h.ads().interstitialRequests - interstitials, c.interstitialRequests);
        EXPECT_EQ(h.ads().rewardedRequests - videos, c.rewardedRequests);
        EXPECT_FALSE(h.ads().fullscreenOpen);
    }
}

TEST_F(FacadeTest, ALoadedAdNeedsNoFailOverAndIsRequestedAgain) {
    VorelSdk* sdk = facade([](VorelSdk& s) { s.adSequences = {sequence({VIDEO}, INTER, HOUSE, false)}; });
    w.frames(1);
    newLines();
    const auto requested = ads().rewardedRequests;
    sdk->ShowSequence(0);
    EXPECT_EQ(newLines(), (Lines{"0", "ADMOBREWARDEDVIDEO"}));
    EXPECT_EQ(ads().fullscreenUnit, "gp-rewarded");
    // No frame runs between the show and this check, so the replacement is requested within the
    // ShowSequence call itself.
    EXPECT_EQ(ads().rewardedRequests, requested + 1);
}

TEST_F(FacadeTest, OutOfRangeIdsAndEmptySequencesShowAndChangeNothing) {
    VorelSdk* sdk = facade([](VorelSdk& s) {
        s.adSequences = {sequence({INTER}, VOREL, EMPTY, false), sequence({}, INTER, INTER, false)};
    });
    w.frames(1);
    newLines();
    // Id 1 is in range but names the empty sequence, whose fail-over networks must not be tried
    // either; -1, 2 and 1000 lie outside the list of two.
    for (int id : {-1, 1, 2, 1000})
        sdk->ShowSequence(id);
    EXPECT_EQ(newLines(), Lines{});
    EXPECT_EQ(ads().interstitialShows, 0);
    // The one request was made at startup; the four calls add none.
    EXPECT_EQ(ads().interstitialRequests, 1);
    EXPECT_EQ(sdk->adSequences[0].count, 0);
    EXPECT_TRUE(sdk->adSequences[1].isFirst);
}

TEST_F(FacadeTest, ACountPastAShortenedListWrapsInsteadOfReadingOutside) {
    VorelSdk* sdk = facade([](VorelSdk& s) {
        s.adSequences = {sequence({VOREL, EMPTY, EMPTY}, EMPTY, EMPTY, false)};
    });
    sdk->ShowSequence(0);
    sdk->ShowSequence(0);
    // Two shows in a list of three leave the count at 2, which is past the end once the list
    // shrinks to two entries.
    ASSERT_EQ(sdk->adSequences[0].count, 2);
    sdk->adSequences[0].adSequence = {EMPTY, VOREL};
    newLines();
    sdk->ShowSequence(0); // count 2 in a list of 2 reads entry 0
    EXPECT_EQ(newLines(), (Lines{"1", "EMPTY"}));

    // A play script may write any Count.
    const FieldInfo* count = ClassRegistry::instance().find("AdSequence")->field("Count");
    DecodeContext ctx;
    // The value -3 must wrap to 1 in a list of two, since -3 + 4 = 1. A plain C++ remainder would
    // give -1 and read before the first entry. Entry 1 is shown and the count moves on to 0.
    ASSERT_TRUE(count->write(&sdk->adSequences[0], -3, ctx));
    sdk->ShowSequence(0);
    EXPECT_EQ(newLines(), (Lines{"0", "VORELINTERSTITIAL"}));
}
