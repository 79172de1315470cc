/*
 * Wraps the ad client for banner, native, interstitial and rewarded ads. Each request takes its
 * unit through unitFor, obtains an ad object from the client, keeps it in a member and starts a
 * load. The show calls then work on that kept object, so a request has to come first; without one
 * they do nothing or return false. Events of the two view kinds and of the rewarded video come
 * back through handlers that capture this wrapper and write to the world's log. The interstitials
 * get no handlers here and are asked whether they are loaded at the moment of showing.
 */
#include "adkit/AdMob.hpp"

#include "engine/ads/AdClient.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"

#include <fmt/format.h>

namespace candy {

AdMob::AdMob(World& world) : world_(world) {}

AdMob::~AdMob() {
    // The rewarded-video object belongs to the client and outlives this wrapper: its handlers
    // must not call back into it.
    if (rewardBasedVideo && rewardedHandlersAttached_) rewardBasedVideo->events = {};
}

void AdMob::logLine(const std::string& text) const {
    world_.log().line(text);
}

// The build kind is asked at every request, so a development build ignores the given identifier
// whatever the caller passes, and only the format decides which unit is used.
std::string AdMob::unitFor(AdFormat format, const std::string& given) const {
    if (!world_.service<Platform>().app().isDevelopmentBuild()) return given;
    return world_.service<AdClient>().testUnit(format);
}

// Both view kinds share every handler except the loaded one: only the native variant can hide its
// view on arrival. The lambdas hold a plain pointer to this wrapper, so they are usable only while
// it lives.
void AdMob::attachViewHandlers(AdView& view, bool native) {
    if (native)
        view.events.loaded = [this] { HandleOnAdLoadedNative(); };
    else
        view.events.loaded = [this] { HandleOnAdLoaded(); };
    view.events.failedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); };
    view.events.opening = [this] { HandleOnAdOpened(); };
    view.events.closed = [this] { HandleOnAdClosed(); };
    view.events.leavingApplication = [this] { HandleOnAdLeavingApplication(); };
}

// --- banner ---

void AdMob::RequestBanner(const std::string& adID, AdSize size, AdPosition position) {
    // A repeated request replaces the member, which gives up this wrapper's hold on the former
    // view; show and hide then reach only the new one.
    bannerView = world_.service<AdClient>().createBannerView(unitFor(AdFormat::Banner, adID), size, position);
    // Handlers go on before load, so that an answer arriving early still finds them.
    attachViewHandlers(*bannerView, false);
    bannerView->load(AdRequest::plain());
}

void AdMob::ShowAdmobBanner() {
    if (bannerView) bannerView->show();
}

void AdMob::HideAdmobBanner() {
    if (bannerView) bannerView->hide();
}

// --- native express ---

void AdMob::RequestNativeExpressAdView(const std::string& adID, AdPosition position) {
    // The native view has a fixed size of 360 by 320 from the header's constants, so callers
    // choose only the position.
    nativeExpressAdView = world_.service<AdClient>().createNativeExpressView(
        unitFor(AdFormat::NativeExpress, adID), AdSize{kNativeWidth, kNativeHeight, false}, position);
    attachViewHandlers(*nativeExpressAdView, true);
    nativeExpressAdView->load(AdRequest::plain());
}

void AdMob::ShowAdmobNative() {
    if (nativeExpressAdView) nativeExpressAdView->show();
}

void AdMob::HideAdmobNative() {
    if (nativeExpressAdView) nativeExpressAdView->hide();
}

// --- interstitials ---

void AdMob::RequestInterstitial(const std::string& adUnitId) {
    // The new object takes the place of the former one at once, so ShowInterstitial returns false
    // until the new load has finished, even if the former ad was ready.
    interstitial = world_.service<AdClient>().createInterstitial(unitFor(AdFormat::Interstitial, adUnitId));
    interstitial->load(AdRequest::plain());
}

bool AdMob::ShowInterstitial() {
    // False means that nothing was put on screen, which lets the caller try another ad kind. The
    // null test comes first because no object exists before the first request.
    if (!interstitial || !interstitial->isLoaded()) return false;
    interstitial->show();
    return true;
}

// The house placement has its own member, so both interstitials can be loaded side by side and
// requesting one leaves the other untouched.
void AdMob::RequestHouseInterstitial(const std::string& adUnitId) {
    houseInterstitial =
        world_.service<AdClient>().createInterstitial(unitFor(AdFormat::Interstitial, adUnitId));
    houseInterstitial->load(AdRequest::plain());
}

bool AdMob::ShowHouseInterstitial() {
    if (!houseInterstitial || !houseInterstitial->isLoaded()) return false;
    houseInterstitial->show();
    return true;
}

// --- rewarded video ---

void AdMob::RequestRewardBasedVideo(const std::string& adUnitId) {
    rewardBasedVideo = world_.service<AdClient>().rewardedVideo();
    // The flag makes the handlers go on once, at the first request; later requests only start
    // another load. The destructor reads the same flag to know whether there is anything to
    // detach.
    if (!rewardedHandlersAttached_) {
        rewardedHandlersAttached_ = true;
        auto& e = rewardBasedVideo->events;
        e.loaded = [this] { HandleRewardBasedVideoLoaded(); };
        e.failedToLoad = [this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); };
        e.opening = [this] { HandleRewardBasedVideoOpened(); };
        e.started = [this] { HandleRewardBasedVideoStarted(); };
        e.rewarded = [this](const std::string& type, double amount) {
            HandleRewardBasedVideoRewarded(type, amount);
        };
        e.closed = [this] { HandleRewardBasedVideoClosed(); };
        e.leavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
    }
    // The unit goes in with the load, not when the object is obtained, so successive requests can
    // name different units.
    rewardBasedVideo->load(AdRequest::plain(), unitFor(AdFormat::Rewarded, adUnitId));
}

// --- events: log lines only, and the native view's hide-on-load ---

void AdMob::HandleOnAdLoadedNative() {
    logLine("OnAdLoaded event received.");
    // The flag is read when the event arrives, so a change made between the request and the answer
    // still counts.
    if (hideNative) HideAdmobNative();
}

void AdMob::HandleOnAdLoaded() {
    logLine("OnAdLoaded event received.");
}

void AdMob::HandleOnAdFailedToLoad(const std::string& message) {
    logLine("Interstitial Failed to load: " + message);
}

void AdMob::HandleOnAdOpened() {
    logLine("HandleAdOpened event received");
}

void AdMob::HandleOnAdClosed() {
    logLine("HandleAdClosed event received");
}

void AdMob::HandleOnAdLeavingApplication() {
    logLine("HandleAdLeftApplication event received");
}

void AdMob::HandleRewardBasedVideoLoaded() {
    logLine("HandleRewardBasedVideoLoaded event received");
}

void AdMob::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    logLine("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdMob::HandleRewardBasedVideoOpened() {
    logLine("HandleRewardBasedVideoOpened event received");
}

void AdMob::HandleRewardBasedVideoStarted() {
    logLine("HandleRewardBasedVideoStarted event received");
}

void AdMob::HandleRewardBasedVideoClosed() {
    logLine("HandleRewardBasedVideoClosed event received");
}

void AdMob::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    // The amount is written before the type, the reverse of the parameter order: type "coins" with
    // amount 2.5 ends in "for 2.5 coins". Nothing is granted here.
    logLine(fmt::format("HandleRewardBasedVideoRewarded event received for {} {}", amount, type));
}

void AdMob::HandleRewardBasedVideoLeftApplication() {
    logLine("HandleRewardBasedVideoLeftApplication event received");
}

} // namespace candy
