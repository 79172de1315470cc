#pragma once
// The inside of the simulated ad network: load timing, fill, the full-screen ad on screen, the
// event queue and the observable state. AdClient is its face in the world; ad objects reach it
// through weak pointers, so they outlive it harmlessly.

#include "engine/ads/AdClientState.hpp"
#include "engine/ads/AdFill.hpp"
#include "engine/ads/AdLoader.hpp"
#include "engine/ads/AdObjects.hpp"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace candy {

class World;

struct AdClientConfig {
    std::string fill = "always";
    int loadFrames = 30;               // frames from a load request to its answer (at least 1)
    double fullscreenCloseSeconds = 1; // headless: real seconds before a full-screen ad closes itself
    double windowCloseSeconds = 5;     // in the window: real seconds before a test ad closes itself
    // Frequency cap: real seconds after a full-screen ad closed in which no other is shown (a
    // loaded one reports itself not ready, so the game's show fails and it tries another kind).
    double minSecondsBetweenFullscreen = 120;
    std::string testBannerUnit = "test-unit/banner";
    std::string testNativeUnit = "test-unit/native";
    std::string testInterstitialUnit = "test-unit/interstitial";
    std::string testRewardedUnit = "test-unit/rewarded";
    std::string rewardType = "coins";
    double rewardAmount = 10;
    // Custom native ads: the template they come in ("" for the first one the loader asks for)
    // and their headline.
    std::string customNativeTemplate;
    std::string customNativeHeadline = "Candy Makers test ad";
};

class AdNetworkSim : public std::enable_shared_from_this<AdNetworkSim> {
  public:
    explicit AdNetworkSim(World& world);

    std::shared_ptr<AdView> createView(AdFormat format, std::string unit, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unit);
    std::shared_ptr<RewardedVideoAd> rewardedVideo();
    std::shared_ptr<AdLoader> createAdLoader(std::string unit, std::vector<std::string> templateIds);
    // The app starts the client with its application identifier.
    void initialize(std::string appId);

    // --- settings ---
    void configure(const AdClientConfig& config);
    const AdClientConfig& config() const { return config_; }
    std::string setFill(std::string_view text); // "" or what was expected
    std::string setLoadFrames(int frames);
    std::string setFullscreenCloseSeconds(double seconds);
    std::string setMinSecondsBetweenFullscreen(double seconds);

    // --- used by the ad objects ---
    std::uint64_t startLoad(AdObject& object);
    void countShow(AdFormat format);
    void openFullscreen(AdObject& object);
    void raise(const std::shared_ptr<AdObject>& target, std::function<void(AdObject&)> event);
    void customNativeClicked(std::string_view assetName);
    void customNativeImpression();
    void changed() { publish(); }

    // --- full-screen ads ---
    bool fullscreenOpen() const { return !fullscreen_.empty(); }
    // Within the frequency cap after the last full-screen ad closed.
    bool fullscreenCapped() const;
    // Real seconds since the full-screen ad on screen opened (0 when none is open).
    double fullscreenOpenSeconds() const;
    const AdObject* fullscreenAd() const { return fullscreen_.empty() ? nullptr : fullscreen_.front().get(); }
    void closeFullscreen();
    void tapFullscreen();
    // A full-screen picture of the game's own (its cross-promotion overlay) shown or closed: it
    // counts among the full-screen ads shown, and the frequency cap runs from its closing. It
    // covers the game as an ad does, so game time stands still behind it (time scale 0) until it
    // closes; unlike an ad's, its own buttons go on answering.
    void ownFullscreenShown();
    void ownFullscreenClosed();
    // The player taps the latest view of the format, if it is visible.
    void tapView(AdFormat format);

    // --- the frame ---
    // Between frames: answers loads that are due, closes a headless full-screen ad whose time is
    // up, then delivers the queued events in the order they were raised.
    void tick();

    std::vector<std::shared_ptr<AdView>> views() const;
    AdClientState& state() { return state_; }

  private:
    struct PendingLoad {
        std::weak_ptr<AdObject> object;
        std::uint64_t ticket;
        int framesLeft;
    };
    struct QueuedEvent {
        std::weak_ptr<AdObject> target;
        std::function<void(AdObject&)> event;
    };
    void openFront();
    void track(const std::shared_ptr<AdObject>& object);
    void publish();

    World& world_;
    AdClientConfig config_;
    AdFill fill_;
    std::uint64_t nextTicket_ = 0;
    std::vector<PendingLoad> loads_;
    std::deque<std::shared_ptr<AdObject>> fullscreen_; // front is on screen, the rest wait their turn
    double openedAt_ = 0;
    double closedAt_ = 0;
    bool closedOnce_ = false;
    bool ownOpen_ = false;
    float timeScaleBeforeOwn_ = 1;
    std::vector<QueuedEvent> events_;
    std::vector<QueuedEvent> dispatching_;         // the batch being delivered (kept for its room)
    std::vector<std::weak_ptr<AdObject>> objects_; // in creation order
    std::shared_ptr<RewardedVideoAd> rewarded_;
    AdClientState state_;
};

} // namespace candy
