/*
 * Drives the ad client frame by frame through a TestWorld and checks loading, placement, taps,
 * full-screen ads and their hold on pointer and game time. A call such as load or show records its
 * request at once, while the events arrive in a later frame. The tests therefore make a call, run
 * a known number of frames, and compare the shared trace, into which both ad handlers and
 * FrameMarker write, or the client's state. The fixture answers loads after three frames;
 * full-screen ads close after one second when headless.
 */
#include "engine/ads/AdClient.hpp"
#include "engine/core/Input.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

class AdClientTest : public testing::Test {
  protected:
    // Three frames leave room to look at a load before, during and after its answer. The other
    // settings keep their defaults, and tests that change one start from this config.
    AdClientTest() {
        AdClientConfig c;
        c.loadFrames = 3;
        ads().configure(c);
    }
    AdClient& ads() { return w->service<AdClient>(); }
    const AdClientState& state() { return ads().state(); }

    // Records the handlers of a view into the trace.
    void watch(AdView& view, const std::string& name) {
        view.events.loaded = [this, name] { trace.push_back(name + ".loaded"); };
        view.events.failedToLoad = [this, name](const std::string& m) {
            trace.push_back(name + ".failed:" + m);
        };
        view.events.opening = [this, name] { trace.push_back(name + ".opening"); };
        view.events.closed = [this, name] { trace.push_back(name + ".closed"); };
        view.events.leavingApplication = [this, name] { trace.push_back(name + ".left"); };
    }
    void watch(RewardedVideoAd& video) {
        auto& e = video.events;
        e.loaded = [this] { trace.push_back("video.loaded"); };
        e.failedToLoad = [this](const std::string& m) { trace.push_back("video.failed:" + m); };
        e.opening = [this] { trace.push_back("video.opening"); };
        e.started = [this] { trace.push_back("video.started"); };
        // The amount is cut to a whole number so that the trace reads "coins:10" and not
        // "coins:10.000000".
        e.rewarded = [this](const std::string& type, double amount) {
            trace.push_back("video.rewarded:" + type + ":" + std::to_string(static_cast<int>(amount)));
        };
        e.closed = [this] { trace.push_back("video.closed"); };
        e.leavingApplication = [this] { trace.push_back("video.left"); };
    }

    TestWorld w;
    std::vector<std::string> trace;
};

// Writes into the trace every frame, to show where in the frame the ad events arrive.
struct FrameMarker : Behaviour {
    // Must be set before the first frame runs, since onUpdate uses it unchecked.
    std::vector<std::string>* trace = nullptr;
    void onUpdate() override { trace->push_back("update"); }
};

// Returns after the load's frames have passed, so the ad is ready under a filling policy. Those
// frames run the whole world: a FrameMarker present writes its updates meanwhile, and a test that
// counts them has to clear the trace afterwards.
std::shared_ptr<InterstitialAd> loadedInterstitial(TestWorld& w, AdClient& ads, const std::string& unit) {
    auto ad = ads.createInterstitial(unit);
    ad->load(AdRequest::plain());
    w.frames(ads.config().loadFrames);
    return ad;
}

} // namespace

// A pattern is used letter by letter and starts over at its end: with "yyn" loads 0 to 4 get y, y,
// n, y, y. The count runs across all ad objects of the client, not per ad.
TEST_F(AdClientTest, FillPolicyAnswersLoadsInTurn) {
    struct Case {
        const char* fill;
        const char* answers; // one letter per load, in request order
    } cases[] = {
        {"always", "yyyyy"}, {"never", "nnnnn"}, {"yyn", "yynyy"}, {"n", "nnnnn"}, {"ny", "nynyn"},
    };
    for (const auto& c : cases) {
        // A new world for each case, so that a pattern starts at its first letter. Its client has
        // not been given the fixture's config, which is why the wait below asks that client for
        // its loadFrames.
        TestWorld world;
        AdClient& client = world->service<AdClient>();
        // setFill returns the error text, and an empty one means the policy was taken.
        ASSERT_EQ(client.setFill(c.fill), "");
        std::vector<std::shared_ptr<InterstitialAd>> ads;
        for (int i = 0; i < 5; ++i) {
            ads.push_back(client.createInterstitial("unit" + std::to_string(i)));
            ads.back()->load(AdRequest::plain());
        }
        world.frames(client.config().loadFrames);
        std::string got;
        for (auto& ad : ads) {
            EXPECT_FALSE(ad->isLoading());
            // After the answer exactly one of the two flags is set.
            EXPECT_NE(ad->isLoaded(), ad->loadFailed());
            got += ad->isLoaded() ? 'y' : 'n';
        }
        EXPECT_EQ(got, c.answers) << c.fill;
    }
}

TEST_F(AdClientTest, FillCanBeChangedThroughTheScriptRootAndBadTextsAreRefused) {
    const ScriptRoots::Root* root = w->service<ScriptRoots>().find("ads");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->info, nullptr);
    const FieldInfo* fill = root->info->field("fill");
    ASSERT_NE(fill, nullptr);

    for (const char* bad : {"sometimes", "", "yyx", "YES"}) {
        DecodeContext ctx;
        EXPECT_FALSE(fill->write(root->object, bad, ctx)) << bad;
        EXPECT_NE(ctx.error().find("expected \"always\", \"never\" or a pattern"), std::string::npos)
            << ctx.error();
        // A refused text leaves the old policy in place, here the default.
        EXPECT_EQ(fill->read(root->object), "always");
    }
    DecodeContext ctx;
    ASSERT_TRUE(fill->write(root->object, "never", ctx)) << ctx.error();
    // The field writes into the client's own config, not into a copy held by the script root.
    EXPECT_EQ(ads().config().fill, "never");

    // A load already under way is answered by the policy in force when it completes.
    auto banner = ads().createBannerView("b", AdSize::banner(), AdPosition::Bottom);
    watch(*banner, "banner");
    banner->load(AdRequest::plain());
    w.frames(3);
    // Comparing the whole trace also proves that nothing else was reported and that the failure
    // came once.
    EXPECT_EQ(trace, (std::vector<std::string>{"banner.failed:No fill"}));
    EXPECT_TRUE(state().banner.failed);
    EXPECT_FALSE(state().banner.visible);
}

TEST_F(AdClientTest, LoadsAnswerAfterTheSetFramesAtTheStartOfAFrame) {
    Node* n = w.node("marker");
    n->addComponent<FrameMarker>()->trace = &trace;
    auto banner = ads().createBannerView("b", AdSize::banner(), AdPosition::Bottom);
    watch(*banner, "banner");
    banner->load(AdRequest::plain());
    EXPECT_TRUE(trace.empty()); // never inside the call
    EXPECT_TRUE(state().banner.loading);
    w.frames(2);
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "update"}));
    w.frames(1);
    // With loadFrames at 3 the answer belongs to the third frame, counted from the call.
    EXPECT_TRUE(banner->isLoaded());
    // The event comes before any behaviour of the frame runs.
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "update", "banner.loaded", "update"}));

    // Loading again while a load is under way starts the count afresh and answers once.
    trace.clear();
    // The marker falls silent, so from here the trace holds ad events alone.
    n->setActive(false);
    banner->load(AdRequest::plain());
    w.frames(2);
    banner->load(AdRequest::plain());
    // Four frames have passed since the first of these two loads. Had its count gone on, it would
    // have answered in the third.
    w.frames(2);
    EXPECT_TRUE(trace.empty());
    w.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"banner.loaded"}));
    // The load that was overtaken still counts as a request: one from the first half of the test
    // and two from the second.
    EXPECT_EQ(state().bannerRequests, 3);
}

TEST_F(AdClientTest, ViewsAppearWhenLoadedUnlessHiddenAndReportTheirPlacement) {
    w->input().setScreenSize({1280, 720});
    auto banner = ads().createBannerView("banner-unit", AdSize::smartBanner(), AdPosition::Top);
    auto native = ads().createNativeExpressView("native-unit", {360, 320, false}, AdPosition::Center);
    banner->load(AdRequest::plain());
    native->load(AdRequest::plain());
    // Hidden while the load is still under way: the load completes all the same, but its answer
    // must not bring the view up.
    native->hide();
    w.frames(3);

    const AdClientState& s = state();
    ASSERT_EQ(s.views.size(), 2u);
    EXPECT_TRUE(s.banner.exists);
    EXPECT_EQ(s.banner.unit, "banner-unit");
    EXPECT_EQ(s.banner.position, AdPosition::Top);
    EXPECT_EQ(s.banner.width, 640); // full width at two pixels per unit
    EXPECT_EQ(s.banner.height, 32);
    EXPECT_TRUE(s.banner.visible);
    EXPECT_EQ(s.native.unit, "native-unit");
    EXPECT_EQ(s.native.width, 360);
    EXPECT_EQ(s.native.height, 320);
    EXPECT_TRUE(s.native.loaded);
    EXPECT_FALSE(s.native.visible);
    native->show();
    EXPECT_TRUE(state().native.visible);
    // Loading while hidden did not count as a show; becoming visible did.
    EXPECT_EQ(state().nativeShows, 1);

    const AdRect r = ads().viewRect(*native);
    // viewRect is in pixels while the state gives ad units: 360 units at two pixels each make 720,
    // and centring leaves 280 on either side.
    EXPECT_FLOAT_EQ(r.width, 720);
    EXPECT_FLOAT_EQ(r.x, (1280 - 720) / 2.0f);

    // A released view is gone from the state and gets no more events.
    watch(*native, "native");
    native->load(AdRequest::plain());
    // Released with a load pending, so an answer would be due within the next three frames if the
    // client still held the view.
    native.reset();
    w.frames(3);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(state().native.exists);
    EXPECT_EQ(state().views.size(), 1u);
}

TEST_F(AdClientTest, TappingAVisibleViewOpensLeavesAndClosesInOrder) {
    auto banner = ads().createBannerView("b", AdSize::banner(), AdPosition::Bottom);
    watch(*banner, "banner");
    banner->tap(); // not loaded yet: nothing to tap
    banner->load(AdRequest::plain());
    w.frames(3);
    // Drops the "banner.loaded" entry, leaving the trace to the tap.
    trace.clear();
    banner->tap();
    EXPECT_TRUE(trace.empty());
    // The three events of one tap arrive together in the next frame, not inside tap().
    w.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"banner.opening", "banner.left", "banner.closed"}));
}

TEST_F(AdClientTest, RewardedVideoPlaysItsEventsAndClosesByItselfAfterOneRealSecond) {
    auto video = ads().rewardedVideo();
    EXPECT_EQ(video, ads().rewardedVideo()); // one shared object
    watch(*video);
    video->show(); // not loaded: nothing
    video->load(AdRequest::plain(), "rewarded-unit");
    w.frames(3);
    ASSERT_TRUE(video->isLoaded());
    EXPECT_EQ(state().rewarded.unit, "rewarded-unit");

    // Real time: a paused game does not hold the ad open.
    w->clock().timeScale = 0;
    trace.clear();
    video->show();
    // Showing uses the load up at once, and the ad counts as open before its first event has been
    // sent.
    EXPECT_FALSE(video->isLoaded());
    EXPECT_TRUE(ads().fullscreenAdOpen());
    EXPECT_TRUE(trace.empty());
    w.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"video.opening", "video.started"}));
    ads().tapFullscreenAd();
    // One frame has run since the show, so these bring it to 59, the last at which the ad is still
    // open.
    w.frames(58);
    EXPECT_TRUE(ads().fullscreenAdOpen());
    EXPECT_EQ(state().fullscreenFormat, "rewarded");
    w.frames(1); // 60 frames of 1/60 s after the show
    EXPECT_FALSE(ads().fullscreenAdOpen());
    // The reward comes before the close, so a game can rely on having it when closed is reported.
    // The tap made while the ad was open adds "left" without closing it.
    EXPECT_EQ(trace, (std::vector<std::string>{"video.opening", "video.started", "video.left",
                                               "video.rewarded:coins:10", "video.closed"}));
    EXPECT_EQ(state().rewardedShows, 1);
    EXPECT_EQ(state().shownUnits, (std::vector<std::string>{"rewarded-unit"}));
}

// A press is tied to where it began. One that starts under the ad stays hidden from the game
// through its release, even if the ad closes in between; only the next press gets through.
TEST_F(AdClientTest, FullScreenAdTakesThePointerUntilItCloses) {
    Input& input = w->input();
    auto ad = loadedInterstitial(w, ads(), "i");
    ad->show();
    input.setPointer({100, 100}, true);
    w.frames(1);
    EXPECT_TRUE(input.pointerBlocked());
    EXPECT_FALSE(input.pointerPressedThisFrame());
    EXPECT_FALSE(input.pointerHeld());
    // The ad closes while the finger is still down: that press never reaches the game.
    ads().closeFullscreenAd();
    EXPECT_FALSE(input.pointerBlocked());
    w.frames(1);
    EXPECT_FALSE(input.pointerHeld());
    // Ends the swallowed press. Without this release the setPointer below would continue the old
    // press instead of starting a new one.
    input.setPointer({100, 100}, false);
    w.frames(1);
    EXPECT_FALSE(input.pointerReleasedThisFrame());
    input.setPointer({100, 100}, true);
    w.frames(1);
    EXPECT_TRUE(input.pointerPressedThisFrame());
}

TEST_F(AdClientTest, InTheWindowOnlyTheCloseButtonClosesAFullScreenAd) {
    w->setHeadless(false);
    Input& input = w->input();
    auto ad = loadedInterstitial(w, ads(), "i");
    ad->show();
    // Long past the one second after which a headless ad closes, yet short of the window's own
    // countdown, which ends at about five seconds.
    w.seconds(3);
    EXPECT_TRUE(ads().fullscreenAdOpen());
    // A full press and release away from the button must leave the ad open.
    input.setPointer({10, 700}, true);
    w.frames(1);
    input.setPointer({10, 700}, false);
    w.frames(1);
    EXPECT_TRUE(ads().fullscreenAdOpen());
    const AdRect button = ads().closeButtonRect();
    input.setPointer({button.x + button.width / 2, button.y + button.height / 2}, true);
    w.frames(1);
    // The press itself closes the ad, without waiting for the release, and the game does not see
    // that press.
    EXPECT_FALSE(ads().fullscreenAdOpen());
    EXPECT_FALSE(input.pointerPressedThisFrame());
}

TEST_F(AdClientTest, FullScreenAdsShownTogetherComeOneAfterTheOther) {
    auto first = loadedInterstitial(w, ads(), "first");
    auto second = loadedInterstitial(w, ads(), "second");
    first->show();
    // Asked for while the first ad is open, so it waits its turn instead of being dropped.
    second->show();
    first.reset(); // the game replaced its object; the one on screen stays until it closes
    second.reset();
    EXPECT_EQ(state().fullscreenUnit, "first");
    // Exactly the first ad's second. The next one has taken over by then, and its own second
    // starts there, which is why it closes at two seconds.
    w.seconds(1);
    EXPECT_EQ(state().fullscreenUnit, "second");
    EXPECT_TRUE(w->input().pointerBlocked());
    w.seconds(1);
    EXPECT_FALSE(state().fullscreenOpen);
    EXPECT_FALSE(w->input().pointerBlocked());
    EXPECT_EQ(state().shownUnits, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(state().interstitialShows, 2);
    // The client held the released ads just as long as they were needed for showing.
    EXPECT_TRUE(state().interstitials.empty());
}

TEST_F(AdClientTest, WhileAFullScreenAdIsOpenTheWorldStandsStillAndTheAdStillCloses) {
    Node* n = w.node("marker");
    n->addComponent<FrameMarker>()->trace = &trace;
    auto ad = loadedInterstitial(w, ads(), "i");
    // Removes the updates written while the interstitial was loading.
    trace.clear();
    const double gameTime = w->clock().time;
    ad->show();
    EXPECT_EQ(state().fullscreenShows, 1);
    w.frames(59);
    // As on a device where the ad covers the app: no behaviour runs and no game time passes.
    EXPECT_TRUE(trace.empty());
    EXPECT_DOUBLE_EQ(w->clock().time, gameTime);
    EXPECT_TRUE(state().fullscreenOpen);
    w.frames(1); // one second of real time: the ad closes, and the world goes on from the next frame
    EXPECT_FALSE(state().fullscreenOpen);
    EXPECT_FALSE(w->held());
    // The frame that closes the ad is still a held one: the hold is lifted, but behaviours first
    // run in the frame after it.
    EXPECT_TRUE(trace.empty());
    w.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update"}));
}

// The wait is counted from the close, not from the show. While it lasts isLoaded() answers false
// although the ads keep their loads, and it turns true again without a new load().
TEST_F(AdClientTest, NoFullScreenAdShowsWithinTheCapAfterTheLastOneClosed) {
    AdClientConfig c = ads().config();
    c.minSecondsBetweenFullscreen = 10;
    ads().configure(c);
    auto first = loadedInterstitial(w, ads(), "first");
    auto second = loadedInterstitial(w, ads(), "second");
    auto video = ads().rewardedVideo();
    video->load(AdRequest::plain(), "video");
    w.frames(ads().config().loadFrames);
    ASSERT_TRUE(video->isLoaded());
    first->show();
    w.seconds(1);
    ASSERT_FALSE(state().fullscreenOpen);
    // Loaded, but not ready while the cap lasts: a show does nothing, for every full-screen kind.
    for (int t = 0; t < 9; ++t) {
        EXPECT_FALSE(second->isLoaded()) << t << " s after the close";
        EXPECT_FALSE(video->isLoaded()) << t << " s after the close";
        w.seconds(1);
    }
    second->show();
    video->show();
    EXPECT_FALSE(state().fullscreenOpen);
    EXPECT_EQ(state().fullscreenShows, 1);
    w.seconds(1);
    // Also shows that the refused calls were not queued: a waiting ad would have opened by now and
    // used up its load.
    EXPECT_TRUE(second->isLoaded());
    EXPECT_TRUE(video->isLoaded());
    second->show();
    EXPECT_TRUE(state().fullscreenOpen);
    EXPECT_EQ(state().fullscreenShows, 2);
    // Banners are not full-screen ads: the cap leaves them alone.
    auto banner = ads().createBannerView("b", AdSize::banner(), AdPosition::Bottom);
    banner->load(AdRequest::plain());
    // Covers the second the interstitial stays open and leaves half a second beyond it, ample for
    // a three-frame load.
    w.seconds(1.5);
    EXPECT_TRUE(banner->isLoaded());
}

TEST_F(AdClientTest, InTheWindowATestAdClosesItselfAfterItsCountdown) {
    w->setHeadless(false);
    auto ad = loadedInterstitial(w, ads(), "i");
    ad->show();
    // Checks on both sides of five seconds, 4.9 and then 5.1, so the countdown is pinned without
    // depending on one exact frame.
    w.seconds(4.9);
    EXPECT_TRUE(ads().fullscreenAdOpen());
    w.seconds(0.2);
    EXPECT_FALSE(ads().fullscreenAdOpen());
}

TEST_F(AdClientTest, InterstitialPlaysOnceAndCountsRequests) {
    auto ad = loadedInterstitial(w, ads(), "i");
    ASSERT_TRUE(ad->isLoaded());
    ASSERT_EQ(state().interstitials.size(), 1u);
    EXPECT_TRUE(state().interstitials[0].loaded);
    ad->show();
    EXPECT_FALSE(ad->isLoaded());
    ad->show(); // not loaded any more: ignored
    // The ignored second call is not counted; the state counts ads that really opened.
    EXPECT_EQ(state().interstitialShows, 1);
    EXPECT_EQ(state().interstitialRequests, 1);
}

TEST(AdSizes, TableSizesAndSmartBanner) {
    EXPECT_EQ(AdSize::banner(), (AdSize{320, 50, false}));
    EXPECT_EQ(AdSize::mediumRectangle(), (AdSize{300, 250, false}));
    EXPECT_EQ(AdSize::iabBanner(), (AdSize{468, 60, false}));
    EXPECT_EQ(AdSize::leaderboard(), (AdSize{728, 90, false}));
    EXPECT_TRUE(AdSize::smartBanner().smart);
    const AdRect bottom = placeAdView(AdSize::banner(), AdPosition::BottomRight, {1280, 720});
    // The rectangle is in pixels with its corner at the top left: 320 x 50 units become 640 x 100,
    // so the corner lies at (640, 620) on this screen.
    EXPECT_FLOAT_EQ(bottom.x, 1280 - 640);
    EXPECT_FLOAT_EQ(bottom.y, 720 - 100);
}
