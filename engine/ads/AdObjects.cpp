/*
 * Turns the game's calls on ad objects into requests to the simulated network, and the network's
 * callbacks into handler calls. Loads pass through startLoad, which clears the old result and
 * takes a ticket; the network later answers through loadFinished, and through opened, closed and
 * tapped for full-screen ads. These callbacks run no handler themselves: they pass raise a small
 * function that picks the handler out of the object. The network is held weakly and locked for
 * each operation, so once it is gone loads and events do nothing.
 */
#include "engine/ads/AdObjects.hpp"

#include "engine/ads/AdNetworkSim.hpp"

namespace candy {

namespace {
// The cast is unchecked. It holds because only AdView's own methods raise functions that use it,
// with the view itself as the object.
AdViewEvents& viewEvents(AdObject& o) {
    return static_cast<AdView&>(o).events;
}
RewardedVideoEvents& rewardedEvents(AdObject& o) {
    return static_cast<RewardedVideoAd&>(o).events;
}
} // namespace

AdObject::AdObject(std::weak_ptr<AdNetworkSim> network, AdFormat format, std::string unit)
    : network_(std::move(network)), format_(format), unit_(std::move(unit)) {}

// A full-screen ad asks for the cap on each call, so the answer can change without a new load.
// With the network gone, loaded_ alone decides.
bool AdObject::isLoaded() const {
    if (!loaded_) return false;
    if (format_ != AdFormat::Interstitial && format_ != AdFormat::Rewarded) return true;
    auto network = network_.lock();
    return !network || !network->fullscreenCapped();
}

void AdObject::startLoad() {
    auto network = network_.lock();
    if (!network) return;
    // Clearing loaded_ also makes a view on screen invisible until the new load fills, as
    // visible() needs both flags.
    loaded_ = false;
    failed_ = false;
    loadTicket_ = network->startLoad(*this);
    network->changed();
}

// --- views ---

AdView::AdView(std::weak_ptr<AdNetworkSim> network, AdFormat format, std::string unit, AdSize size,
               AdPosition position)
    : AdObject(std::move(network), format, std::move(unit)), size_(size), position_(position) {}

void AdView::load(const AdRequest&) {
    startLoad();
}

void AdView::show() {
    shown_ = true;
    if (auto network = network_.lock()) {
        // Counted on each call, even if the view is already shown or has not loaded yet.
        network->countShow(format_);
        network->changed();
    }
}

void AdView::hide() {
    shown_ = false;
    if (auto network = network_.lock()) network->changed();
}

void AdView::tap() {
    auto network = network_.lock();
    if (!network || !visible()) return;
    auto self = shared_from_this();
    // Three separate events, raised in the order the player would meet them. Each looks its
    // handler up when it runs, so a handler set or removed before delivery counts.
    network->raise(self, [](AdObject& o) {
        if (auto& h = viewEvents(o).opening) h();
    });
    network->raise(self, [](AdObject& o) {
        if (auto& h = viewEvents(o).leavingApplication) h();
    });
    network->raise(self, [](AdObject& o) {
        if (auto& h = viewEvents(o).closed) h();
    });
}

void AdView::loadFinished(bool filled, const std::string& message) {
    auto network = network_.lock();
    if (!network) return;
    // The message is captured by copy because the function runs after this call has returned.
    network->raise(shared_from_this(), [filled, message](AdObject& o) {
        auto& events = viewEvents(o);
        if (filled && events.loaded) events.loaded();
        if (!filled && events.failedToLoad) events.failedToLoad(message);
    });
}

// --- interstitials ---

InterstitialAd::InterstitialAd(std::weak_ptr<AdNetworkSim> network, std::string unit)
    : AdObject(std::move(network), AdFormat::Interstitial, std::move(unit)) {}

void InterstitialAd::load(const AdRequest&) {
    startLoad();
}

void InterstitialAd::show() {
    auto network = network_.lock();
    // A capped ad stops here with loaded_ still set, so it can be shown later without another
    // load.
    if (!network || !isLoaded()) return;
    // An interstitial plays once; the game asks for a new one.
    loaded_ = false;
    network->countShow(format_);
    network->openFullscreen(*this);
}

// Empty because an interstitial has no events, but the base class requires an override.
void InterstitialAd::loadFinished(bool, const std::string&) {}

// --- rewarded video ---

RewardedVideoAd::RewardedVideoAd(std::weak_ptr<AdNetworkSim> network)
    : AdObject(std::move(network), AdFormat::Rewarded, {}) {}

void RewardedVideoAd::load(const AdRequest&, const std::string& unit) {
    // Set before startLoad, which hands this object to the network, so the load runs under the new
    // unit.
    unit_ = unit;
    startLoad();
}

void RewardedVideoAd::show() {
    auto network = network_.lock();
    if (!network || !isLoaded()) return;
    loaded_ = false;
    network->countShow(format_);
    network->openFullscreen(*this);
}

void RewardedVideoAd::loadFinished(bool filled, const std::string& message) {
    auto network = network_.lock();
    if (!network) return;
    network->raise(shared_from_this(), [filled, message](AdObject& o) {
        auto& events = rewardedEvents(o);
        if (filled && events.loaded) events.loaded();
        if (!filled && events.failedToLoad) events.failedToLoad(message);
    });
}

void RewardedVideoAd::opened() {
    auto network = network_.lock();
    if (!network) return;
    auto self = shared_from_this();
    network->raise(self, [](AdObject& o) {
        if (auto& h = rewardedEvents(o).opening) h();
    });
    network->raise(self, [](AdObject& o) {
        if (auto& h = rewardedEvents(o).started) h();
    });
}

void RewardedVideoAd::closed() {
    auto network = network_.lock();
    if (!network) return;
    auto self = shared_from_this();
    // Type and amount are copied now, so the event carries the values in force at the close. The
    // reward is raised ahead of the closed event.
    const std::string type = network->config().rewardType;
    const double amount = network->config().rewardAmount;
    network->raise(self, [type, amount](AdObject& o) {
        if (auto& h = rewardedEvents(o).rewarded) h(type, amount);
    });
    network->raise(self, [](AdObject& o) {
        if (auto& h = rewardedEvents(o).closed) h();
    });
}

void RewardedVideoAd::tapped() {
    auto network = network_.lock();
    if (!network) return;
    network->raise(shared_from_this(), [](AdObject& o) {
        if (auto& h = rewardedEvents(o).leavingApplication) h();
    });
}

} // namespace candy
