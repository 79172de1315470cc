/*
 * Puts one facade in front of the ad wrapper, the cross-promotion overlay and the analytics
 * client. The first instance registers itself, reads platform and settings, picks the identifiers
 * of the running store and requests the ads its sequences can show; later copies remove
 * themselves. After that, ShowSequence walks a list of networks, one entry per call, and turns to
 * the fallbacks when a show reports failure. The init flags record what has been requested, and
 * the order of settings, store choice and requests matters because each step uses the results of
 * the one before.
 */
#include "adkit/VorelSdk.hpp"

#include "adkit/ReadOnlyField.hpp"
#include "engine/core/Instances.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

namespace candy {

// --- the single instance ---

VorelSdk* VorelSdk::Instance(World& world) {
    // Null when the world has no facade, so callers must test the result. A facade found by the
    // search is registered and initialised before it is returned, which lets other components call
    // in from their own start-up.
    auto& instances = world.service<Instances>();
    if (auto* sdk = instances.get<VorelSdk>()) return sdk;
    // Called before the facade's own creation handler ran (or after the registered one went).
    VorelSdk* found = world.findComponent<VorelSdk>();
    if (found) found->becomeInstance();
    return found;
}

void VorelSdk::onCreate() {
    readPlatform();
    VorelSdk* registered = world().service<Instances>().get<VorelSdk>();
    if (!registered) {
        becomeInstance();
        return;
    }
    // Instance() may have registered this facade before its creation handler ran; everything is
    // then done already.
    if (registered == this) return;
    // A later copy (a scene loaded again, or another scene holding one) removes itself, so ad
    // calls keep reaching the first facade and its rotation state. Should it share a node with
    // the registered facade, only the copy itself goes.
    if (&registered->node() == &node() || node().isAncestorOf(&registered->node())) {
        // This branch also covers a registered facade further down this node's subtree, which must
        // not go together with the copy's node.
        logError("A second VorelSdk shares the node of the first; removing the second component only");
        world().destroy(this);
    } else {
        world().destroy(&node());
    }
}

// Settings come before initialize, which copies the identifiers they may replace. Registration
// also comes before it: an Instance() call made during initialisation then gets this facade at
// once, where it would otherwise find it by search and start a second initialisation while the
// initialized flag is still false.
void VorelSdk::becomeInstance() {
    readPlatform();
    world().service<Instances>().set(this);
    initialize();
    world().keepAcrossLoads(&node());
}

// Bundle identifier and the build-time values, once, whichever of onCreate and Instance() comes
// first, so that the store links never miss the bundle identifier.
void VorelSdk::readPlatform() {
    if (platformRead_) return;
    platformRead_ = true;
    Platform& platform = world().service<Platform>();
    const Settings& settings = platform.settings();
    bundleIdentifier = platform.app().bundleIdentifier();
    // Any value other than exactly "amazon" selects Google.
    androidStore = settings.getString("app.store") == "amazon" ? AndroidStore::Amazon : AndroidStore::Google;
    // Both addresses end in an open query parameter; chooseStore appends the bundle identifier to
    // the one it uses.
    gpRateUsURL = "https://" + settings.getString("store.googleHost") + "/store/apps/details?id=";
    amRateUsURL = "http://" + settings.getString("store.amazonHost") + "/gp/mas/dl/android?p=";
    // Unit identifiers in the settings file replace those of the level data.
    auto unit = [&](std::string& field, const char* key) {
        // A setting that reads as empty leaves the level data's identifier in place.
        std::string value = settings.getString(key);
        if (!value.empty()) field = std::move(value);
    };
    unit(gpAdmobBannerID, "ads.units.google.banner");
    unit(gpAdmobInterstitialID, "ads.units.google.interstitial");
    unit(gpAdmobNativeID, "ads.units.google.native");
    unit(gpAdmobHouseInterstitialID, "ads.units.google.houseInterstitial");
    unit(gpAdmobRewardedID, "ads.units.google.rewarded");
    unit(amAdmobBannerID, "ads.units.amazon.banner");
    unit(amAdmobInterstitialID, "ads.units.amazon.interstitial");
    unit(amAdmobNativeID, "ads.units.amazon.native");
    unit(amAdmobHouseInterstitialID, "ads.units.amazon.houseInterstitial");
    unit(amAdmobRewardedID, "ads.units.amazon.rewarded");
}

// The wrapper is made on the first call and owned by the facade, so code here goes through this
// function and never has to test adMob_ itself.
AdMob& VorelSdk::adMob() {
    if (!adMob_) adMob_ = std::make_unique<AdMob>(world());
    return *adMob_;
}

// --- initialisation ---

void VorelSdk::initialize() {
    if (initialized) return;
    // The store choice must precede the requests below, as they pass the identifiers it fills in.
    chooseStore();
    createCrossPromo();
    if (admobBanner) initializeAdmobBanner();
    if (admobNative) initializeAdmobNative();
    adMob().hideNative = hideNativeOnStart;
    // Everything a sequence can show is asked for ahead of its first show.
    for (const AdSequence& sequence : adSequences) {
        // Kinds may repeat within and across sequences; the init flags keep that to one request
        // each. A list of interstitial, rewarded, interstitial with interstitial as failOver makes
        // two requests.
        for (AdNetwork kind : sequence.adSequence)
            initAdNetwork(kind);
        // The fallbacks are requested too, or they would have had no time to load when a first
        // choice fails.
        initAdNetwork(sequence.failOver);
        initAdNetwork(sequence.failOver2);
    }
    initialized = true;
}

// Copies the chosen store's identifiers into the fields that the requests read. A later change to
// a gp or am field does not reach them unless this runs again.
void VorelSdk::chooseStore() {
    if (androidStore == AndroidStore::Amazon) {
        store = "amazon";
        rateUsURL = amRateUsURL + bundleIdentifier;
        // Built from rateUsURL, so it has to follow that assignment; on Google the address comes
        // from gpMoreFunURL instead.
        moreFunURL = rateUsURL + "&showAll=1";
        admobBannerID = amAdmobBannerID;
        admobNativeID = amAdmobNativeID;
        admobInterstitialID = amAdmobInterstitialID;
        admobHouseInterstitialID = amAdmobHouseInterstitialID;
        admobRewardedID = amAdmobRewardedID;
    } else {
        store = "google";
        moreFunURL = gpMoreFunURL;
        rateUsURL = gpRateUsURL + bundleIdentifier;
        admobBannerID = gpAdmobBannerID;
        admobNativeID = gpAdmobNativeID;
        admobInterstitialID = gpAdmobInterstitialID;
        admobHouseInterstitialID = gpAdmobHouseInterstitialID;
        admobRewardedID = gpAdmobRewardedID;
    }
}

// The copy is placed under the facade's node, which is kept across scene loads, so the overlay
// stays with it. Without a template crossPromo remains unset, and showVorelInterstitial then shows
// nothing but still reports success.
void VorelSdk::createCrossPromo() {
    Node* tpl = VorelCrossPromo.get();
    if (!tpl) return;
    Node* copy = world().instantiate(*tpl, &node(), Vector3{}, Quaternion::identity());
    crossPromo = copy->getComponentInChildren<CrossPromoOverlay>(true);
}

void VorelSdk::initAdNetwork(AdNetwork kind) {
    switch (kind) {
    case AdNetwork::ADMOBINTERSTITIAL:
        if (!initAdmobInterstitial) initializeAdmobInterstitial();
        break;
    case AdNetwork::ADMOBHOUSEINTERSTITIAL:
        if (!initAdmobHouseInterstitial) initializeAdmobHouseInterstitial();
        break;
    case AdNetwork::ADMOBREWARDEDVIDEO:
        if (!initAdmobRewarded) initializeAdmobRewardedVideo();
        break;
    default:
        break; // nothing to load for EMPTY and our own overlay
    }
}

void VorelSdk::initializeAdmobBanner() {
    if (initAdmobBanner) return;
    adMob().RequestBanner(admobBannerID, toAdSize(admobBannerSize), admobBannerPosition);
    initAdmobBanner = true;
}

void VorelSdk::initializeAdmobNative() {
    if (initAdmobNative) return;
    initAdmobNative = true;
    adMob().RequestNativeExpressAdView(admobNativeID, admobNativePosition);
}

// Has no guard of its own, and neither do the house and rewarded versions: initAdNetwork tests
// their flags. Banner and native test theirs inside, since they are also called from elsewhere.
void VorelSdk::initializeAdmobInterstitial() {
    adMob().RequestInterstitial(admobInterstitialID);
    initAdmobInterstitial = true;
}

void VorelSdk::initializeAdmobHouseInterstitial() {
    adMob().RequestHouseInterstitial(admobHouseInterstitialID);
    initAdmobHouseInterstitial = true;
}

void VorelSdk::initializeAdmobRewardedVideo() {
    adMob().RequestRewardBasedVideo(admobRewardedID);
    initAdmobRewarded = true;
}

// --- banner and native view ---

void VorelSdk::ShowBanner() {
    // Does nothing while the wrapper holds no banner view; unlike ShowNative, it does not request
    // one.
    if (adMob().bannerView) adMob().ShowAdmobBanner();
}

void VorelSdk::HideBanner() {
    if (adMob().bannerView) adMob().HideAdmobBanner();
}

void VorelSdk::ShowNative() {
    // Covers level data that left admobNative off: the first show makes the request.
    if (!initAdmobNative) initializeAdmobNative();
    adMob().ShowAdmobNative();
}

void VorelSdk::HideNative() {
    adMob().HideAdmobNative();
}

// --- sequences ---

void VorelSdk::ShowSequence(int sequenceId) {
    // An unknown sequence is ignored without a log line, as is an empty one, which would otherwise
    // make the modulo below divide by zero.
    if (sequenceId < 0 || sequenceId >= static_cast<int>(adSequences.size())) return;
    AdSequence& sequence = adSequences[static_cast<size_t>(sequenceId)];
    if (sequence.adSequence.empty()) return;
    // Kept signed so that the wrap handles negative counts: with length 3, a count of -1 becomes
    // 2, and 5 becomes 2 as well.
    const int length = static_cast<int>(sequence.adSequence.size());
    // Level data edited shorter (or a script's Count) may leave count outside the list: wrap it.
    sequence.count = ((sequence.count % length) + length) % length;
    const AdNetwork current = sequence.adSequence[static_cast<size_t>(sequence.count)];
    // Returns before the count advances, so the next call meets the same entry. IsFirst is asked
    // only when skipFirst is set.
    if (sequence.skipFirst && sequence.IsFirst()) return;
    // Advances whether or not the show succeeds, so a failing network does not hold up the
    // sequence. With length 3 and count 2, entry 2 is shown and the log gives 0, the next
    // position.
    sequence.count = (sequence.count + 1) % length;
    logLine(std::to_string(sequence.count));
    logLine(adNetworkName(current));
    if (!showAdNetwork(current)) ShowFailover(current, sequence.failOver, sequence.failOver2);
}

void VorelSdk::ShowFailover(AdNetwork current, AdNetwork failOver, AdNetwork failOver2) {
    logLine("Failed: " + adNetworkName(current));
    // A failOver equal to the failed network ends the attempt here, without trying failOver2.
    if (failOver == current) return;
    const bool result = showAdNetwork(failOver);
    logLine(std::string("fail over result ") + (result ? "True" : "False"));
    // A failOver of EMPTY counts as shown, so failOver2 is not reached after it. The result of
    // failOver2 is dropped, as there is nothing further to fall back on.
    if (!result && failOver2 != failOver) showAdNetwork(failOver2);
}

// The result decides whether ShowSequence and ShowFailover go on to another network; false means
// that this one had nothing to show.
bool VorelSdk::showAdNetwork(AdNetwork kind) {
    switch (kind) {
    case AdNetwork::ADMOBINTERSTITIAL:
        return ShowAdmobInterstitial();
    case AdNetwork::ADMOBHOUSEINTERSTITIAL:
        return ShowAdmobHouseInterstitial();
    case AdNetwork::ADMOBREWARDEDVIDEO:
        return ShowAdmobRewardedVideo();
    case AdNetwork::VORELINTERSTITIAL:
        return showVorelInterstitial();
    default:
        return true; // EMPTY: nothing to show
    }
}

bool VorelSdk::ShowAdmobInterstitial() {
    // The result is taken before the new request, which is made after a failed show as well, so
    // each attempt also prepares the next one. The house version follows the same order.
    const bool shown = adMob().ShowInterstitial();
    adMob().RequestInterstitial(admobInterstitialID);
    return shown;
}

bool VorelSdk::ShowAdmobHouseInterstitial() {
    const bool shown = adMob().ShowHouseInterstitial();
    adMob().RequestHouseInterstitial(admobHouseInterstitialID);
    return shown;
}

bool VorelSdk::ShowAdmobRewardedVideo() {
    AdMob& wrapper = adMob();
    bool shown = false;
    // The video object may be null, hence the test before isLoaded. True means that the video was
    // started, not that a reward was earned.
    if (wrapper.rewardBasedVideo && wrapper.rewardBasedVideo->isLoaded()) {
        wrapper.rewardBasedVideo->show();
        shown = true;
    }
    wrapper.RequestRewardBasedVideo(admobRewardedID);
    return shown;
}

bool VorelSdk::showVorelInterstitial() {
    // The overlay decides for itself whether it is ready; it counts as shown either way.
    if (CrossPromoOverlay* overlay = crossPromo.get()) overlay->showVorelAds();
    return true;
}

// Shows nothing and reports true, so a caller sees no failure; the log line points to the
// mediation route. ShowVideoRewardedAd does the same.
bool VorelSdk::ShowVideoAd() {
    logLine("Please use admob mediation");
    return true;
}

bool VorelSdk::ShowVideoRewardedAd() {
    logLine("Please use admob mediation");
    return true;
}

// --- analytics ---

void VorelSdk::LogScreen(const std::string& title) {
    // The title itself is the event name, so each distinct title makes a separate event.
    world().service<AnalyticsClient>().logEvent(title);
}

void VorelSdk::SetGenderAge(AnalyticsGender gender, int age) {
    // Year minus age is an estimate: 28 in 2020 gives 1992, one year late for someone whose
    // birthday is still to come that year.
    const int birthYear = world().service<Platform>().app().today().year - age;
    auto& analytics = world().service<AnalyticsClient>();
    analytics.setUserGender(gender);
    analytics.setUserBirthYear(birthYear);
    logLine(fmt::format("Gender set : {} Birth year: {}", analyticsGenderName(gender), birthYear));
}

// --- registration ---

namespace {
// The read-only setters keep this pointer, not a copy of the text, so it must stay valid as long
// as the registry; a string literal does.
constexpr const char* kSetItself = "set by the facade itself, not by level data";
} // namespace

void VorelSdk::bind(ClassBuilder<VorelSdk>& c) {
    // These fields can be set from outside. A network added to a sequence after initialisation has
    // not been requested ahead; its first show fails over and makes the request.
    c.field("adSequences", &VorelSdk::adSequences);
    c.field("admobBanner", &VorelSdk::admobBanner);
    c.field("admobNative", &VorelSdk::admobNative);
    c.field("hideNativeOnStart", &VorelSdk::hideNativeOnStart);
    c.field("admobBannerSize", &VorelSdk::admobBannerSize);
    c.field("admobBannerPosition", &VorelSdk::admobBannerPosition);
    c.field("admobNativePosition", &VorelSdk::admobNativePosition);
    c.field("gpMoreFunURL", &VorelSdk::gpMoreFunURL);
    c.field("gpAdmobBannerID", &VorelSdk::gpAdmobBannerID);
    c.field("gpAdmobInterstitialID", &VorelSdk::gpAdmobInterstitialID);
    c.field("gpAdmobNativeID", &VorelSdk::gpAdmobNativeID);
    c.field("gpAdmobHouseInterstitialID", &VorelSdk::gpAdmobHouseInterstitialID);
    c.field("gpAdmobRewardedID", &VorelSdk::gpAdmobRewardedID);
    c.field("amAdmobBannerID", &VorelSdk::amAdmobBannerID);
    c.field("amAdmobInterstitialID", &VorelSdk::amAdmobInterstitialID);
    c.field("amAdmobNativeID", &VorelSdk::amAdmobNativeID);
    c.field("amAdmobHouseInterstitialID", &VorelSdk::amAdmobHouseInterstitialID);
    c.field("amAdmobRewardedID", &VorelSdk::amAdmobRewardedID);
    c.field("VorelCrossPromo", &VorelSdk::VorelCrossPromo);

    // Readable but refused on writing: these are worked out in readPlatform and chooseStore or
    // record requests already made. Setting a flag from outside would suppress a request or repeat
    // one.
    readOnlyField(c, "androidStore", &VorelSdk::androidStore, kSetItself);
    readOnlyField(c, "bundleIdentifier", &VorelSdk::bundleIdentifier, kSetItself);
    readOnlyField(c, "store", &VorelSdk::store, kSetItself);
    readOnlyField(c, "rateUsURL", &VorelSdk::rateUsURL, kSetItself);
    readOnlyField(c, "moreFunURL", &VorelSdk::moreFunURL, kSetItself);
    readOnlyField(c, "admobBannerID", &VorelSdk::admobBannerID, kSetItself);
    readOnlyField(c, "admobNativeID", &VorelSdk::admobNativeID, kSetItself);
    readOnlyField(c, "admobInterstitialID", &VorelSdk::admobInterstitialID, kSetItself);
    readOnlyField(c, "admobHouseInterstitialID", &VorelSdk::admobHouseInterstitialID, kSetItself);
    readOnlyField(c, "admobRewardedID", &VorelSdk::admobRewardedID, kSetItself);
    readOnlyField(c, "initialized", &VorelSdk::initialized, kSetItself);
    readOnlyField(c, "initAdmobBanner", &VorelSdk::initAdmobBanner, kSetItself);
    readOnlyField(c, "initAdmobNative", &VorelSdk::initAdmobNative, kSetItself);
    readOnlyField(c, "initAdmobInterstitial", &VorelSdk::initAdmobInterstitial, kSetItself);
    readOnlyField(c, "initAdmobHouseInterstitial", &VorelSdk::initAdmobHouseInterstitial, kSetItself);
    readOnlyField(c, "initAdmobRewarded", &VorelSdk::initAdmobRewarded, kSetItself);

    // Operations callable by name; the names in braces label their parameters in order, so they
    // must follow the method's signature.
    c.op("ShowBanner", &VorelSdk::ShowBanner);
    c.op("HideBanner", &VorelSdk::HideBanner);
    c.op("ShowNative", &VorelSdk::ShowNative);
    c.op("HideNative", &VorelSdk::HideNative);
    c.op("ShowSequence", &VorelSdk::ShowSequence, {"sequenceId"});
    c.op("RateUsURL", &VorelSdk::RateUsURL);
    c.op("MoreFunURL", &VorelSdk::MoreFunURL);
    c.op("LogScreen", &VorelSdk::LogScreen, {"title"});
    c.op("SetGenderAge", &VorelSdk::SetGenderAge, {"gender", "age"});
    c.op("showAdNetwork", &VorelSdk::showAdNetwork, {"kind"});
    c.op("ShowAdmobRewardedVideo", &VorelSdk::ShowAdmobRewardedVideo);
    c.op("initializeAdmobBanner", &VorelSdk::initializeAdmobBanner);
    c.op("initializeAdmobNative", &VorelSdk::initializeAdmobNative);
    c.op("initializeVideoAds", &VorelSdk::initializeVideoAds);
    c.op("ShowVideoAd", &VorelSdk::ShowVideoAd);
    c.op("ShowVideoRewardedAd", &VorelSdk::ShowVideoRewardedAd);
    c.op("isVideoRewardedAvailable", &VorelSdk::isVideoRewardedAvailable);
}

} // namespace candy
