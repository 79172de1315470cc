#pragma once
// The simulated ad-network client, as a world service: banner and native express views,
// interstitials and the shared rewarded video, with the same operations and events as a device's
// client. Settings decide how it fills and how long loads take. Events are delivered at the start
// of a frame, before any behaviour runs. A full-screen ad blocks the pointer (Input) until it
// closes: headless by itself after a set time of real time, in the window by its close button.
// Observable state is the script root "$ads". It starts from the settings of the world's Platform.

#include "engine/ads/AdNetworkSim.hpp"
#include "engine/core/World.hpp"

#include <memory>

namespace candy {

class Settings;

// The client's settings ("ads.*").
AdClientConfig adClientConfig(const Settings& settings);

class AdClient : public WorldService {
  public:
    explicit AdClient(World& world);
    ~AdClient() override;

    void configure(const AdClientConfig& config) { network_->configure(config); }
    const AdClientConfig& config() const { return network_->config(); }
    // "always", "never" or a pattern such as "yyn"; returns "" or what was expected.
    std::string setFill(std::string_view text) { return network_->setFill(text); }

    std::shared_ptr<AdView> createBannerView(std::string unit, AdSize size, AdPosition position);
    std::shared_ptr<AdView> createNativeExpressView(std::string unit, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unit);
    std::shared_ptr<RewardedVideoAd> rewardedVideo() { return network_->rewardedVideo(); }
    // A loader of custom native ads of the given templates from `unit` (AdLoader.hpp).
    std::shared_ptr<AdLoader> createAdLoader(std::string unit, std::vector<std::string> templateIds) {
        return network_->createAdLoader(std::move(unit), std::move(templateIds));
    }
    // Starts the client with the app's identifier on the network; loads work without it too.
    void initialize(std::string appId) { network_->initialize(std::move(appId)); }
    // The network's public test unit of a format, used by development builds.
    const std::string& testUnit(AdFormat format) const;

    // --- full-screen ads ---
    bool fullscreenAdOpen() const { return network_->fullscreenOpen(); }
    const AdObject* fullscreenAd() const { return network_->fullscreenAd(); }
    void closeFullscreenAd() { network_->closeFullscreen(); }
    // The player taps the advertiser link of the full-screen ad.
    void tapFullscreenAd() { network_->tapFullscreen(); }
    // Within the frequency cap (ads.minSecondsBetweenFullscreen) after the last full-screen ad
    // closed: the network fills no full-screen ad then, and the game shows none of its own.
    bool fullscreenCapped() const { return network_->fullscreenCapped(); }
    // A full-screen picture of the game's own shown or closed (counted, and capped, as an ad).
    void ownFullscreenShown() { network_->ownFullscreenShown(); }
    void ownFullscreenClosed() { network_->ownFullscreenClosed(); }
    // Where the window draws the close button; a press there closes the ad.
    AdRect closeButtonRect() const;
    // Real seconds until the full-screen ad on screen closes itself (0 when none is open).
    double fullscreenSecondsLeft() const;

    // --- for the window and tests ---
    std::vector<std::shared_ptr<AdView>> views() const { return network_->views(); }
    AdRect viewRect(const AdView& view) const;
    const AdClientState& state() const { return network_->state(); }

    void beginFrame() override { network_->tick(); }
    void pointerEvents() override;

  private:
    World& world_;
    std::shared_ptr<AdNetworkSim> network_;
};

} // namespace candy
