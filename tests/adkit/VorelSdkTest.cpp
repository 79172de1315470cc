/*
 * Checks the VorelSdk facade against a simulated ad client: which links and ad units it picks,
 * what it requests and when, how it logs client events, and how it stays the one instance across
 * scene loads. A test installs its settings first, then builds a facade with a function that fills
 * in the level data, because the facade requests its ads as it initialises. After that it calls
 * the facade and compares the client's state and the new log lines. Requests are answered in a
 * later frame, so a test steps the world before it expects a load or a failure.
 */
#include "FacadeFixture.hpp"

#include "engine/ads/AnalyticsClient.hpp"
#include "engine/core/Instances.hpp"
#include "engine/scene/SceneBuilder.hpp"

using namespace candy;
using namespace candy::test;

namespace {

constexpr AdNetwork INTER = AdNetwork::ADMOBINTERSTITIAL;
constexpr AdNetwork HOUSE = AdNetwork::ADMOBHOUSEINTERSTITIAL;
constexpr AdNetwork VOREL = AdNetwork::VORELINTERSTITIAL;
constexpr AdNetwork VIDEO = AdNetwork::ADMOBREWARDEDVIDEO;
constexpr AdNetwork EMPTY = AdNetwork::EMPTY;

// Every placement: banner, native view and the three full-screen kinds.
void everything(VorelSdk& s) {
    s.admobBanner = true;
    s.admobNative = true;
    // The video unit stands in both sequences and the house interstitial is both an entry and a
    // fail-over; a unit named more than once is still requested only once.
    s.adSequences = {sequence({INTER, HOUSE}, VIDEO, EMPTY, true),
                     sequence({VIDEO, INTER}, HOUSE, INTER, true)};
}

// The units the client was asked for, in a fixed order: banner, native, the interstitials in the
// client's own order, rewarded video. With everything() that makes five entries, the main
// interstitial before the house one.
Lines units(const AdClientState& a) {
    Lines out{a.banner.unit, a.native.unit};
    for (auto& i : a.interstitials)
        out.push_back(i.unit);
    out.push_back(a.rewarded.unit);
    return out;
}

// Asks for the facade while it is being created, before the facade's own handler ran.
struct EarlyCaller : Behaviour {
    // Low enough for this handler to run before the facade's own when both are activated in one
    // batch.
    static constexpr int kExecutionOrder = -1000;
    std::string url;
    void onCreate() override {
        // Without a facade the address stays empty, so the test that uses this would fail on the
        // comparison rather than crash here.
        if (VorelSdk* sdk = VorelSdk::Instance(world())) url = sdk->RateUsURL();
    }
};

} // namespace

TEST(VorelSdkStore, StoreChoosesLinksAndUnits) {
    struct Case {
        const char* store;
        const char* rateUs;
        const char* moreFun;
        Lines units;
    } cases[] = {
        {"google",
         "https://play.google.com/store/apps/details?id=com.candyshop.builders",
         "https://play.google.com/store/apps/developer?id=Candy%20Makers",
         {"gp-banner", "gp-native", "gp-inter", "gp-house", "gp-rewarded"}},
        {"amazon",
         "http://www.amazon.com/gp/mas/dl/android?p=com.candyshop.builders",
         "http://www.amazon.com/gp/mas/dl/android?p=com.candyshop.builders&showAll=1",
         {"am-banner", "am-native", "am-inter", "am-house", "am-rewarded"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        // A fresh harness for each store, since the store is read from the settings installed
        // before the facade exists and the client's requests must start from none.
        FacadeHarness h;
        h.install({{"app.store", c.store}});
        VorelSdk* sdk = h.facade(everything);
        EXPECT_EQ(sdk->store, c.store);
        EXPECT_EQ(sdk->RateUsURL(), c.rateUs);
        EXPECT_EQ(sdk->MoreFunURL(), c.moreFun);
        EXPECT_EQ(units(h.ads()), c.units);
    }
}

TEST_F(FacadeTest, DevelopmentBuildsUseTheTestUnitOfEachFormat) {
    install({{"app.developmentBuild", true},
             {"ads.testUnit.banner", "tb"},
             {"ads.testUnit.native", "tn"},
             {"ads.testUnit.interstitial", "ti"},
             {"ads.testUnit.rewarded", "tr"}});
    facade(everything);
    // Test units go by format, not by placement, so the main and the house interstitial both get
    // "ti".
    EXPECT_EQ(units(ads()), (Lines{"tb", "tn", "ti", "ti", "tr"}));
}

TEST_F(FacadeTest, UnitsFromTheSettingsReplaceThoseOfTheLevelData) {
    install(
        {{"ads.units.google.banner", "settings-banner"}, {"ads.units.google.rewarded", "settings-video"}});
    VorelSdk* sdk = facade(everything);
    // Only the banner and the video have a setting for this store; the other three keep the units
    // of the level data.
    EXPECT_EQ(units(ads()),
              (Lines{"settings-banner", "gp-native", "gp-inter", "gp-house", "settings-video"}));
    EXPECT_EQ(sdk->admobInterstitialID, "gp-inter");
}

TEST_F(FacadeTest, InitialisationRequestsEachPlacementOnce) {
    VorelSdk* sdk = facade(everything);
    EXPECT_TRUE(sdk->initialized);
    EXPECT_TRUE(sdk->initAdmobBanner && sdk->initAdmobNative && sdk->initAdmobInterstitial &&
                sdk->initAdmobHouseInterstitial && sdk->initAdmobRewarded);
    auto counts = [&] {
        return std::vector<int>{ads().bannerRequests, ads().nativeRequests, ads().interstitialRequests,
                                ads().rewardedRequests};
    };
    // Two interstitial requests, one for the main unit and one for the house unit; each other
    // format has a single placement.
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 2, 1}));
    // Later calls never request the views again.
    EXPECT_EQ(VorelSdk::Instance(w.world()), sdk);
    sdk->ShowNative();
    sdk->ShowBanner();
    sdk->initializeAdmobBanner();
    sdk->initializeAdmobNative();
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 2, 1}));
    EXPECT_EQ(ads().banner.position, AdPosition::Bottom);
    EXPECT_EQ(ads().native.position, AdPosition::Center);
    EXPECT_EQ(ads().native.width, AdMob::kNativeWidth);
    EXPECT_EQ(ads().native.height, AdMob::kNativeHeight);
}

TEST_F(FacadeTest, BannerCallsNeedTheBannerFlagAndNativeIsMadeOnDemand) {
    VorelSdk* sdk = facade([](VorelSdk& s) { s.admobBannerSize = BannerSize::Leaderboard; });
    // Neither the banner flag nor the native flag is set, so no view exists yet. Showing or hiding
    // the banner and hiding the native view must then do nothing, not even create the view.
    sdk->ShowBanner();
    sdk->HideBanner();
    sdk->HideNative();
    EXPECT_FALSE(ads().banner.exists);
    EXPECT_FALSE(ads().native.exists);
    EXPECT_EQ(ads().bannerRequests + ads().nativeRequests, 0);

    // Unlike the banner, the native view is created and requested by the first call to show it.
    sdk->ShowNative();
    w.frames(1);
    EXPECT_TRUE(ads().native.visible);
    EXPECT_EQ(ads().nativeRequests, 1);
    sdk->HideNative();
    EXPECT_FALSE(ads().native.visible);

    // Initialising the banner directly creates it even without the flag, and from then on the show
    // and hide calls work on it.
    sdk->initializeAdmobBanner();
    w.frames(1);
    EXPECT_EQ(ads().banner.width, 728);
    EXPECT_EQ(ads().banner.height, 90);
    sdk->HideBanner();
    EXPECT_FALSE(ads().banner.visible);
    sdk->ShowBanner();
    EXPECT_TRUE(ads().banner.visible);
}

TEST_F(FacadeTest, NativeViewShownBeforeItsRequestHidesItselfOnLoadWhenAsked) {
    VorelSdk* sdk = facade([](VorelSdk& s) { s.hideNativeOnStart = true; });
    newLines();
    sdk->ShowNative();
    // The call to show is recorded at once, although nothing has loaded yet; the load event in the
    // next frame then hides the view again.
    EXPECT_TRUE(ads().native.shown);
    w.frames(1);
    EXPECT_EQ(newLines(), (Lines{"OnAdLoaded event received."}));
    EXPECT_FALSE(ads().native.visible);
    sdk->ShowNative(); // loaded now: it shows
    EXPECT_TRUE(ads().native.visible);
}

TEST_F(FacadeTest, ClientEventsAreLoggedWithTheirLines) {
    // The fill pattern is used up one letter per request, in the order banner, native, video: y
    // fills the first, n refuses the other two.
    install({{"ads.fill", "ynn"}});
    VorelSdk* sdk = facade([](VorelSdk& s) {
        s.admobBanner = true;                                     // loads
        s.admobNative = true;                                     // fails
        s.adSequences = {sequence({VIDEO}, EMPTY, EMPTY, false)}; // fails
    });
    newLines();
    w.frames(1);
    EXPECT_EQ(newLines(), (Lines{"OnAdLoaded event received.", "Interstitial Failed to load: No fill",
                                 "HandleRewardBasedVideoFailedToLoad event received with message: No fill"}));

    client().setFill("always");
    sdk->ShowSequence(0); // not loaded: fails over to EMPTY and asks again
    newLines();
    w.frames(1);
    EXPECT_EQ(newLines(), (Lines{"HandleRewardBasedVideoLoaded event received"}));
    sdk->ShowSequence(0);
    w.frames(1);
    client().tapFullscreenAd();
    w.seconds(1);
    // The Loaded line in the middle belongs to the next video: this one had loaded before the
    // call, and its line was already taken. So a replacement is requested before the current video
    // closes, and the reward comes before the close.
    EXPECT_EQ(newLines(), (Lines{"0", "ADMOBREWARDEDVIDEO", "HandleRewardBasedVideoOpened event received",
                                 "HandleRewardBasedVideoStarted event received",
                                 "HandleRewardBasedVideoLoaded event received",
                                 "HandleRewardBasedVideoLeftApplication event received",
                                 "HandleRewardBasedVideoRewarded event received for 10 coins",
                                 "HandleRewardBasedVideoClosed event received"}));

    sdk->adMob().bannerView->tap();
    w.frames(1);
    EXPECT_EQ(newLines(), (Lines{"HandleAdOpened event received", "HandleAdLeftApplication event received",
                                 "HandleAdClosed event received"}));
}

TEST_F(FacadeTest, ASecondFacadeRemovesItsNodeAndCallsKeepReachingTheFirst) {
    VorelSdk* first = facade(
        [](VorelSdk& s) {
            // Two different entries, so that the last call of the test can tell a rotation that
            // carried on from one that started over.
            s.adSequences = {sequence({VOREL, EMPTY}, EMPTY, EMPTY, false)};
        },
        "First");
    first->ShowSequence(0);
    EXPECT_EQ(first->node().parent(), w->persistentRoot());

    // A scene load: the facade survives, a copy in the next scene goes at the end of the frame.
    w->clearScene();
    VorelSdk* second = facade(everything, "Second");
    // everything() asks for a banner, so a count of zero shows that the second facade requested
    // nothing. Its node still exists here and is removed only when the frame ends.
    EXPECT_EQ(ads().bannerRequests, 0);
    EXPECT_FALSE(second->initialized);
    EXPECT_EQ(VorelSdk::Instance(w.world()), first);
    w.frames(1);
    EXPECT_EQ(w->find("Second"), nullptr);
    ASSERT_EQ(w->find("First"), &first->node());

    newLines();
    VorelSdk::Instance(w.world())->ShowSequence(0);
    // The first call took VORELINTERSTITIAL, so EMPTY is the second entry's turn; a rotation begun
    // afresh would show VORELINTERSTITIAL again.
    EXPECT_EQ(newLines(), (Lines{"0", "EMPTY"})); // the first facade's rotation carried on
}

TEST_F(FacadeTest, ACopyOnTheFirstFacadesOwnNodeRemovesOnlyItself) {
    VorelSdk* first = facade(everything);
    auto& registry = ClassRegistry::instance();
    newLines();
    // Removing the whole node, as for a copy on a node of its own, would take the first facade
    // with it. Here only the added component may go, and an error is logged.
    registry.addComponent(first->node(), *registry.find("VorelSdk"));
    auto entries = w.log().entries();
    EXPECT_EQ(entries.back().level, LogLevel::Error);
    w.frames(1);
    EXPECT_EQ(first->node().components().size(), 1u);
    EXPECT_EQ(VorelSdk::Instance(w.world()), first);
}

TEST_F(FacadeTest, InstanceBeforeTheFacadeWasCreatedRegistersAndInitialisesIt) {
    EXPECT_EQ(VorelSdk::Instance(w.world()), nullptr);

    // The batch holds back the creation handlers until both nodes are complete. EarlyCaller's then
    // runs first although its node was made second, and its call to Instance() has to find,
    // register and initialise a facade whose own handler has not run.
    w->beginActivationBatch();
    VorelSdk* sdk = facade(everything);
    Node* caller = w.node("Caller");
    auto* early = caller->addComponent<EarlyCaller>();
    w->endActivationBatch();

    // The link carries the bundle identifier even though the facade's own handler came later.
    EXPECT_EQ(early->url, "https://play.google.com/store/apps/details?id=com.candyshop.builders");
    EXPECT_EQ(w->service<Instances>().get<VorelSdk>(), sdk);
    EXPECT_EQ(sdk->node().parent(), w->persistentRoot());
    // The facade's own handler ran after Instance() had initialised it and did not request the
    // banner a second time.
    EXPECT_EQ(ads().bannerRequests, 1);
    w.frames(1);
    // Already registered by the early call, the facade must not take itself for a second copy and
    // remove its node.
    EXPECT_NE(w->find("Ads"), nullptr);
}

TEST_F(FacadeTest, OverlayCopyLivesUnderTheFacadeAndAnUnsetTemplateStillCountsAsShown) {
    Node* tpl = w->createNode("CrossPromo", w->templateRoot());
    // An offset on the template, so that the check on the copy's position shows it was moved to
    // the origin and did not merely start there.
    tpl->setLocalPosition({5, 5, 5});
    VorelSdk* sdk = facade([&](VorelSdk& s) {
        s.VorelCrossPromo = tpl;
        s.adSequences = {sequence({VOREL}, INTER, INTER, false)};
    });
    ASSERT_EQ(sdk->node().childCount(), 1u);
    Node* copy = sdk->node().child(0);
    EXPECT_EQ(copy->name(), "CrossPromo");
    EXPECT_FLOAT_EQ(copy->position().x, 0);
    EXPECT_FALSE(sdk->crossPromo); // the template holds no overlay component
    w->clearScene();
    // The facade's node hangs under the persistent root, so the copy below it outlives the scene
    // as well.
    EXPECT_EQ(sdk->node().child(0), copy);

    newLines();
    sdk->ShowSequence(0);
    // Both fail-overs are the main interstitial, so a failed overlay would add lines to these two.
    // Their absence means the call counted as shown.
    EXPECT_EQ(newLines(), (Lines{"0", "VORELINTERSTITIAL"}));
}

TEST_F(FacadeTest, AnalyticsCallsAndTheSecondNetworksStubs) {
    VorelSdk* sdk = facade([](VorelSdk&) {});
    // A fixed date makes the birth year predictable: 2031 less an age of 10 gives 2021. Month and
    // day play no part.
    w->service<Platform>().app().setToday({2031, 3, 14});
    newLines();
    sdk->SetGenderAge(AnalyticsGender::Female, 10);
    sdk->LogScreen("MainMenu");
    const AnalyticsState& a = w->service<AnalyticsClient>().state();
    EXPECT_EQ(a.birthYear, 2021);
    EXPECT_EQ(a.gender, "Female");
    EXPECT_EQ(a.lastEvent, "MainMenu");

    sdk->initializeVideoAds();
    EXPECT_TRUE(sdk->ShowVideoAd());
    EXPECT_TRUE(sdk->ShowVideoRewardedAd());
    EXPECT_TRUE(sdk->isVideoRewardedAvailable());
    // The four calls to the second network give two lines between them, and the three that return
    // a value answer true without any ad being shown.
    EXPECT_EQ(newLines(), (Lines{"Gender set : Female Birth year: 2021", "Please use admob mediation",
                                 "Please use admob mediation"}));
}

TEST_F(FacadeTest, SceneFilesConfigureTheFacadeByNameAndCannotSetItsState) {
    // Networks, sizes and positions are written by their enumerator names and sequences as nested
    // objects, so renaming an enumerator or a field breaks level data like this.
    const char* scene = R"({"nodes": [{"name": "Ads", "components": [{"class": "VorelSdk", "fields": {
        "adSequences": [{"adSequence": ["ADMOBINTERSTITIAL", "ADMOBHOUSEINTERSTITIAL"], "failOver": "VORELINTERSTITIAL",
                         "failOver2": "EMPTY", "skipFirst": true},
                        {"adSequence": ["ADMOBINTERSTITIAL", "ADMOBREWARDEDVIDEO"], "failOver": "ADMOBHOUSEINTERSTITIAL",
                         "failOver2": "VORELINTERSTITIAL", "skipFirst": false}],
        "admobBanner": true, "admobNative": true, "hideNativeOnStart": false, "admobBannerSize": "SmartBanner",
        "admobBannerPosition": "Bottom", "admobNativePosition": "Center",
        "gpAdmobBannerID": "pub-1/banner", "gpMoreFunURL": "https://play.google.com/store/apps/developer?id=x",
        "VorelCrossPromo": null}}]}]})";
    SceneBuilder builder(w.world(), "menu.json", "");
    ASSERT_TRUE(builder.prepare(nlohmann::json::parse(scene)) && builder.buildAll() && !builder.failed())
        << builder.error();
    BuiltScene built = builder.take();
    auto* sdk = built.roots[0]->getComponent<VorelSdk>();
    ASSERT_NE(sdk, nullptr);
    ASSERT_EQ(sdk->adSequences.size(), 2u);
    EXPECT_EQ(sdk->adSequences[1].adSequence, (std::vector<AdNetwork>{INTER, VIDEO}));
    EXPECT_EQ(sdk->adSequences[1].failOver, HOUSE);
    EXPECT_FALSE(sdk->adSequences[1].skipFirst);
    EXPECT_EQ(sdk->admobNativePosition, AdPosition::Center);
    EXPECT_EQ(sdk->gpAdmobBannerID, "pub-1/banner");

    // A new builder, so that the error read below can only come from the refused field.
    SceneBuilder refused(w.world(), "menu.json", "");
    const char* bad =
        R"({"nodes": [{"components": [{"class": "VorelSdk", "fields": {"initialized": true}}]}]})";
    // The refusal may come while preparing or while building; the test accepts either, as long as
    // the error names the field.
    EXPECT_FALSE(refused.prepare(nlohmann::json::parse(bad)) && refused.buildAll() && !refused.failed());
    EXPECT_NE(refused.error().find("initialized: set by the facade itself"), std::string::npos)
        << refused.error();
}

TEST_F(FacadeTest, ARemovedFacadeLeavesNoHandlersBehindInTheClient) {
    VorelSdk* sdk = facade(everything);
    // Holds the client's video object beyond the facade's life, so that its handlers can be
    // inspected afterwards.
    auto video = client().rewardedVideo();
    w->destroy(&sdk->node());
    w.frames(2); // the loads it asked for answer after it is gone
    EXPECT_EQ(VorelSdk::Instance(w.world()), nullptr);
    // A handler left in place would call into the destroyed facade when the pending video answers.
    EXPECT_FALSE(video->events.loaded);
    EXPECT_FALSE(ads().banner.exists); // its views went with it
}
