#pragma once
// The ad objects that the simulated network hands out. The game holds them by shared pointer; the
// network keeps only weak ones, so dropping an object releases it (a full-screen ad on screen is
// kept until it closes). Events reach the handlers on the main thread between frames, never inside
// the call that caused them.

#include "engine/ads/AdTypes.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace candy {

class AdNetworkSim;

class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }
    // A full-screen ad within the network's frequency cap is not ready, though it has loaded.
    bool isLoaded() const;
    bool isLoading() const { return loadTicket_ != 0; }
    bool loadFailed() const { return failed_; }

  protected:
    AdObject(std::weak_ptr<AdNetworkSim> network, AdFormat format, std::string unit);
    // Starts a load; a load already under way is replaced by this one.
    void startLoad();
    // The network finished this object's load; raises the loaded or failed event.
    virtual void loadFinished(bool filled, const std::string& message) = 0;
    // A full-screen ad came on screen or went off it.
    virtual void opened() {}
    virtual void closed() {}
    // The player tapped this full-screen ad's advertiser link.
    virtual void tapped() {}

    std::weak_ptr<AdNetworkSim> network_;
    AdFormat format_;
    std::string unit_;
    bool loaded_ = false;
    bool failed_ = false;
    std::uint64_t loadTicket_ = 0;
    friend class AdNetworkSim;
};

// Handlers of a banner or native express view.
struct AdViewEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

// A banner or native express view. It appears when its load completes unless the game hid it.
class AdView final : public AdObject {
  public:
    AdView(std::weak_ptr<AdNetworkSim> network, AdFormat format, std::string unit, AdSize size,
           AdPosition position);

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    void load(const AdRequest& request);
    void show();
    void hide();
    bool shown() const { return shown_; }
    bool visible() const { return shown_ && loaded_; }
    // The player taps the visible view: it opens the advertiser's page, which leaves the game,
    // and closes when the player comes back.
    void tap();

    AdViewEvents events;

  private:
    void loadFinished(bool filled, const std::string& message) override;
    AdSize size_;
    AdPosition position_;
    bool shown_ = true;
};

// An interstitial: loaded once, shown once. No events; the game polls isLoaded().
class InterstitialAd final : public AdObject {
  public:
    InterstitialAd(std::weak_ptr<AdNetworkSim> network, std::string unit);
    void load(const AdRequest& request);
    // Covers the game until closed. Does nothing unless loaded.
    void show();

  private:
    void loadFinished(bool filled, const std::string& message) override;
};

struct RewardedVideoEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const std::string& type, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

// The one rewarded-video object of the network; each load names its unit.
class RewardedVideoAd final : public AdObject {
  public:
    explicit RewardedVideoAd(std::weak_ptr<AdNetworkSim> network);
    void load(const AdRequest& request, const std::string& unit);
    // Covers the game until closed; a video played to its close earns the reward. Does nothing
    // unless loaded.
    void show();

    RewardedVideoEvents events;

  private:
    void loadFinished(bool filled, const std::string& message) override;
    void opened() override;
    void closed() override;
    void tapped() override;
};

} // namespace candy
