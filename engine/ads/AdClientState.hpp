#pragma once
// What the simulated ad network shows and has been asked for, kept up to date by the client for
// tests, the window and play scripts ("$ads.banner.visible", "$ads.interstitialShows").

#include "engine/ads/AdTypes.hpp"

#include <string>
#include <vector>

namespace candy {

class AdNetworkSim;
template <class T> class ClassBuilder;

// A banner or native express view. A view shows itself when its load completes unless the game
// hid it; `visible` is what the player sees.
struct AdViewState {
    bool exists = false;
    std::string format;
    std::string unit;
    int width = 0; // units, smart banner resolved
    int height = 0;
    AdPosition position = AdPosition::Bottom;
    bool loading = false;
    bool loaded = false;
    bool failed = false;
    bool shown = false; // the game's show/hide flag
    bool visible = false;
    static void bind(ClassBuilder<AdViewState>& c);
};

// An interstitial object or the shared rewarded-video object.
struct AdUnitState {
    bool exists = false;
    std::string unit;
    bool loading = false;
    bool loaded = false;
    static void bind(ClassBuilder<AdUnitState>& c);
};

struct AdClientState {
    AdViewState banner; // the latest banner view
    AdViewState native; // the latest native express view
    std::vector<AdViewState> views;
    std::vector<AdUnitState> interstitials; // live interstitial objects
    AdUnitState rewarded;

    // Load requests and show calls by format.
    int bannerRequests = 0, nativeRequests = 0, interstitialRequests = 0, rewardedRequests = 0;
    int bannerShows = 0, nativeShows = 0, interstitialShows = 0, rewardedShows = 0;
    // Units of the full-screen ads shown so far, in order.
    std::vector<std::string> shownUnits;
    // Full-screen ads shown so far (interstitials, house interstitials, rewarded videos and the
    // game's own cross-promotion overlay).
    int fullscreenShows = 0;

    // Custom native ads: the application identifier the client was started with (and how often
    // it was), loads asked for, and what the app reported of them.
    std::string appId;
    int initializations = 0;
    int customNativeRequests = 0, customNativeImpressions = 0, customNativeClicks = 0;
    std::string lastClickedAsset;

    // The full-screen ad that covers the game now, if any.
    bool fullscreenOpen = false;
    std::string fullscreenFormat;
    std::string fullscreenUnit;

    AdNetworkSim* network = nullptr; // for the settable properties; not reflected

    // What a player does to the ads, for play scripts.
    void closeFullscreenAd();
    void tapFullscreenAd();
    void tapBanner();
    void tapNative();

    static void bind(ClassBuilder<AdClientState>& c);
};

} // namespace candy
