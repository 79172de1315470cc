#pragma once
// The facade's wrapper around the ad-network client: it holds the client's ad objects, makes the
// requests, shows loaded ads and writes the client's events to the log. Only VorelSdk calls it.

#include "engine/ads/AdObjects.hpp"

#include <memory>
#include <string>

namespace candy {

class World;

class AdMob {
  public:
    explicit AdMob(World& world);
    ~AdMob();
    AdMob(const AdMob&) = delete;
    AdMob& operator=(const AdMob&) = delete;

    std::shared_ptr<AdView> bannerView;
    std::shared_ptr<AdView> nativeExpressAdView;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<InterstitialAd> houseInterstitial;
    std::shared_ptr<RewardedVideoAd> rewardBasedVideo;
    bool hideNative = false; // hide the native view as soon as it reports loaded

    static constexpr int kNativeWidth = 360;
    static constexpr int kNativeHeight = 320;

    void RequestBanner(const std::string& adID, AdSize size, AdPosition position);
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void RequestNativeExpressAdView(const std::string& adID, AdPosition position);
    void ShowAdmobNative();
    void HideAdmobNative();
    void RequestInterstitial(const std::string& adUnitId);
    bool ShowInterstitial();
    void RequestHouseInterstitial(const std::string& adUnitId);
    bool ShowHouseInterstitial();
    void RequestRewardBasedVideo(const std::string& adUnitId);

    // Banner and native view events.
    void HandleOnAdLoadedNative();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    // Rewarded video events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoLeftApplication();

  private:
    // Development builds ask for the network's test unit of the format instead.
    std::string unitFor(AdFormat format, const std::string& given) const;
    void attachViewHandlers(AdView& view, bool native);
    void logLine(const std::string& text) const;

    World& world_;
    bool rewardedHandlersAttached_ = false;
};

} // namespace candy
