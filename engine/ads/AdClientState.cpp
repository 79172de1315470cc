/*
 * Gives play scripts their view of the ad client: it binds the state's fields, operations and
 * settable properties to names. Data comes in from AdNetworkSim, whose publish() rewrites the
 * view, unit and full-screen records, while the request and show counters grow as calls happen.
 * Commands go the other way, through the `network` pointer, which the network sets to itself when
 * it is built. Without a network the operations do nothing, and the properties read as empty or 0
 * and refuse a new value.
 */
#include "engine/ads/AdClientState.hpp"

#include "engine/ads/AdNetworkSim.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

// These strings are the names scripts use, as in "$ads.banner.visible", so renaming one breaks the
// scripts that read it.
void AdViewState::bind(ClassBuilder<AdViewState>& c) {
    c.field("exists", &AdViewState::exists);
    c.field("format", &AdViewState::format);
    c.field("unit", &AdViewState::unit);
    c.field("width", &AdViewState::width);
    c.field("height", &AdViewState::height);
    c.field("position", &AdViewState::position);
    c.field("loading", &AdViewState::loading);
    c.field("loaded", &AdViewState::loaded);
    c.field("failed", &AdViewState::failed);
    c.field("shown", &AdViewState::shown);
    c.field("visible", &AdViewState::visible);
}

// Serves both the interstitials and the rewarded video. It carries no `failed` flag, so this
// record alone does not tell a failed load from one never asked for.
void AdUnitState::bind(ClassBuilder<AdUnitState>& c) {
    c.field("exists", &AdUnitState::exists);
    c.field("unit", &AdUnitState::unit);
    c.field("loading", &AdUnitState::loading);
    c.field("loaded", &AdUnitState::loaded);
}

// Closes just the ad in front. If a second one is waiting it opens at once, so `fullscreenOpen`
// stays true and `fullscreenUnit` changes to the second ad's unit.
void AdClientState::closeFullscreenAd() {
    if (network) network->closeFullscreen();
}

void AdClientState::tapFullscreenAd() {
    if (network) network->tapFullscreen();
}

// Picks the most recently created banner that is still alive, the one `banner` describes; older
// banners cannot be tapped from here.
void AdClientState::tapBanner() {
    if (network) network->tapView(AdFormat::Banner);
}

void AdClientState::tapNative() {
    if (network) network->tapView(AdFormat::NativeExpress);
}

void AdClientState::bind(ClassBuilder<AdClientState>& c) {
    c.field("banner", &AdClientState::banner);
    c.field("native", &AdClientState::native);
    c.field("views", &AdClientState::views);
    c.field("interstitials", &AdClientState::interstitials);
    c.field("rewarded", &AdClientState::rewarded);
    c.field("bannerRequests", &AdClientState::bannerRequests);
    c.field("nativeRequests", &AdClientState::nativeRequests);
    c.field("interstitialRequests", &AdClientState::interstitialRequests);
    c.field("rewardedRequests", &AdClientState::rewardedRequests);
    c.field("bannerShows", &AdClientState::bannerShows);
    c.field("nativeShows", &AdClientState::nativeShows);
    c.field("interstitialShows", &AdClientState::interstitialShows);
    c.field("rewardedShows", &AdClientState::rewardedShows);
    c.field("shownUnits", &AdClientState::shownUnits);
    c.field("fullscreenShows", &AdClientState::fullscreenShows);
    c.field("appId", &AdClientState::appId);
    c.field("initializations", &AdClientState::initializations);
    c.field("customNativeRequests", &AdClientState::customNativeRequests);
    c.field("customNativeImpressions", &AdClientState::customNativeImpressions);
    c.field("customNativeClicks", &AdClientState::customNativeClicks);
    c.field("lastClickedAsset", &AdClientState::lastClickedAsset);
    c.field("fullscreenOpen", &AdClientState::fullscreenOpen);
    c.field("fullscreenFormat", &AdClientState::fullscreenFormat);
    c.field("fullscreenUnit", &AdClientState::fullscreenUnit);
    c.op("closeFullscreenAd", &AdClientState::closeFullscreenAd);
    c.op("tapFullscreenAd", &AdClientState::tapFullscreenAd);
    c.op("tapBanner", &AdClientState::tapBanner);
    c.op("tapNative", &AdClientState::tapNative);
    // Settings that a play script may change while the game runs.
    c.property<std::string>(
        "fill", [](const AdClientState& s) { return s.network ? s.network->config().fill : std::string(); },
        [](AdClientState& s, const std::string& v) {
            // An accepted text restarts the pattern even if it is the same text: after two letters
            // of "yyn", setting "yyn" again makes the next load filled.
            return s.network ? s.network->setFill(v) : "no ad client";
        });
    // Applies to loads requested from now on, since a pending load keeps the frame count it
    // started with.
    c.property<int>(
        "loadFrames", [](const AdClientState& s) { return s.network ? s.network->config().loadFrames : 0; },
        [](AdClientState& s, const int& v) {
            return s.network ? s.network->setLoadFrames(v) : "no ad client";
        });
    c.property<float>(
        "fullscreenCloseSeconds",
        [](const AdClientState& s) {
            return s.network ? static_cast<float>(s.network->config().fullscreenCloseSeconds) : 0.0f;
        },
        [](AdClientState& s, const float& v) {
            // Also affects an ad already open, because each tick compares its open time with the
            // current setting.
            return s.network ? s.network->setFullscreenCloseSeconds(v) : "no ad client";
        });
    c.property<float>(
        "minSecondsBetweenFullscreen",
        [](const AdClientState& s) {
            return s.network ? static_cast<float>(s.network->config().minSecondsBetweenFullscreen) : 0.0f;
        },
        [](AdClientState& s, const float& v) {
            // The cap is measured from the last closing, so a change acts backwards: 60 seconds
            // after a close, raising it from 30 to 120 caps the game again for another 60.
            return s.network ? s.network->setMinSecondsBetweenFullscreen(v) : "no ad client";
        });
}

} // namespace candy
