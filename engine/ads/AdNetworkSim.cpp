/*
 * Runs the simulated ad network frame by frame: ad objects hand it loads, events and full-screen
 * ads, and tick() works them off. A load gets a ticket and a frame count; when the count runs out,
 * the fill pattern decides the answer and the object is told, and an event it raises then goes out
 * in the same tick. Full-screen ads queue up, and while one is in front the world is held and the
 * pointer blocked. publish() copies the outcome into the state scripts read. The network must be
 * owned by a shared_ptr, since ad objects receive weak pointers from weak_from_this().
 */
#include "engine/ads/AdNetworkSim.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"

#include <algorithm>

namespace candy {

AdNetworkSim::AdNetworkSim(World& world) : world_(world) {
    // The state is a member, so this pointer is valid as long as the state itself.
    state_.network = this;
}

void AdNetworkSim::configure(const AdClientConfig& config) {
    // The checked values go through their setters; a bad one keeps the current value.
    AdClientConfig next = config;
    next.fill = config_.fill;
    next.loadFrames = config_.loadFrames;
    next.fullscreenCloseSeconds = config_.fullscreenCloseSeconds;
    next.minSecondsBetweenFullscreen = config_.minSecondsBetweenFullscreen;
    config_ = next;
    auto check = [&](std::string_view name, const std::string& error) {
        if (!error.empty()) world_.log().error("Ad client setting " + std::string(name) + ": " + error);
    };
    check("fill", setFill(config.fill));
    // Given 0, the setter refuses, the error is logged and the current count, say 30, stays in
    // force; the settings after it are still applied.
    check("loadFrames", setLoadFrames(config.loadFrames));
    check("fullscreenCloseSeconds", setFullscreenCloseSeconds(config.fullscreenCloseSeconds));
    check("minSecondsBetweenFullscreen", setMinSecondsBetweenFullscreen(config.minSecondsBetweenFullscreen));
}

std::string AdNetworkSim::setFill(std::string_view text) {
    std::string error = fill_.set(text);
    if (error.empty()) config_.fill = fill_.text();
    return error;
}

std::string AdNetworkSim::setLoadFrames(int frames) {
    if (frames < 1) return "expected at least 1 frame, got " + std::to_string(frames);
    config_.loadFrames = frames;
    return {};
}

std::string AdNetworkSim::setFullscreenCloseSeconds(double seconds) {
    // Written as a negated comparison so that NaN is refused as well as negative numbers. With 0 a
    // headless ad closes on the next tick.
    if (!(seconds >= 0)) return "expected 0 or more seconds";
    config_.fullscreenCloseSeconds = seconds;
    return {};
}

std::string AdNetworkSim::setMinSecondsBetweenFullscreen(double seconds) {
    if (!(seconds >= 0)) return "expected 0 or more seconds";
    config_.minSecondsBetweenFullscreen = seconds;
    return {};
}

// --- objects ---

std::shared_ptr<AdView> AdNetworkSim::createView(AdFormat format, std::string unit, AdSize size,
                                                 AdPosition position) {
    auto view = std::make_shared<AdView>(weak_from_this(), format, std::move(unit), size, position);
    // The network keeps only a weak reference, so the view lives as long as the caller holds it
    // and leaves the published state after that.
    track(view);
    return view;
}

std::shared_ptr<InterstitialAd> AdNetworkSim::createInterstitial(std::string unit) {
    auto ad = std::make_shared<InterstitialAd>(weak_from_this(), std::move(unit));
    track(ad);
    return ad;
}

std::shared_ptr<RewardedVideoAd> AdNetworkSim::rewardedVideo() {
    // Built on first use and then held strongly, so every caller shares one object and a load goes
    // on when the caller lets go of it.
    if (!rewarded_) {
        rewarded_ = std::make_shared<RewardedVideoAd>(weak_from_this());
        track(rewarded_);
    }
    return rewarded_;
}

std::shared_ptr<AdLoader> AdNetworkSim::createAdLoader(std::string unit,
                                                       std::vector<std::string> templateIds) {
    auto loader = std::make_shared<AdLoader>(weak_from_this(), std::move(unit), std::move(templateIds));
    track(loader);
    return loader;
}

void AdNetworkSim::initialize(std::string appId) {
    state_.appId = std::move(appId);
    ++state_.initializations;
}

void AdNetworkSim::customNativeClicked(std::string_view assetName) {
    ++state_.customNativeClicks;
    state_.lastClickedAsset.assign(assetName);
}

void AdNetworkSim::customNativeImpression() {
    ++state_.customNativeImpressions;
}

void AdNetworkSim::track(const std::shared_ptr<AdObject>& object) {
    // Released objects are swept out here, so the list does not grow with every ad ever created.
    std::erase_if(objects_, [](const std::weak_ptr<AdObject>& o) { return o.expired(); });
    objects_.push_back(object);
    publish();
}

std::uint64_t AdNetworkSim::startLoad(AdObject& object) {
    // Tickets start at 1, which leaves 0 free to mean that no load is pending.
    const std::uint64_t ticket = ++nextTicket_;
    loads_.push_back({object.weak_from_this(), ticket, config_.loadFrames});
    switch (object.format()) {
    case AdFormat::Banner:
        ++state_.bannerRequests;
        break;
    case AdFormat::NativeExpress:
        ++state_.nativeRequests;
        break;
    case AdFormat::Interstitial:
        ++state_.interstitialRequests;
        break;
    case AdFormat::Rewarded:
        ++state_.rewardedRequests;
        break;
    case AdFormat::CustomNative:
        ++state_.customNativeRequests;
        break;
    }
    return ticket;
}

void AdNetworkSim::countShow(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        ++state_.bannerShows;
        break;
    case AdFormat::NativeExpress:
        ++state_.nativeShows;
        break;
    case AdFormat::Interstitial:
        ++state_.interstitialShows;
        break;
    case AdFormat::Rewarded:
        ++state_.rewardedShows;
        break;
    case AdFormat::CustomNative:
        break; // the app draws these itself and records their impressions
    }
}

void AdNetworkSim::raise(const std::shared_ptr<AdObject>& target, std::function<void(AdObject&)> event) {
    // The weak target means a waiting event does not keep a released ad alive.
    events_.push_back({target, std::move(event)});
}

// --- full-screen ads ---

bool AdNetworkSim::fullscreenCapped() const {
    // Without `closedOnce_` the initial closing time of 0 would cap the first seconds of a run.
    // With a cap of 120, an ad closed at 50 caps the game until 170; a cap of 0 never applies. The
    // small tolerance keeps rounding from adding a frame at the limit.
    return closedOnce_ &&
           world_.clock().realtimeSinceStartup - closedAt_ < config_.minSecondsBetweenFullscreen - 1e-9;
}

double AdNetworkSim::fullscreenOpenSeconds() const {
    return fullscreen_.empty() ? 0.0 : world_.clock().realtimeSinceStartup - openedAt_;
}

void AdNetworkSim::openFullscreen(AdObject& object) {
    state_.shownUnits.push_back(object.unit());
    ++state_.fullscreenShows;
    // The queue owns the ad, so it survives on screen even if the game drops it.
    fullscreen_.push_back(object.shared_from_this());
    // With A on screen, showing B makes the size 2 and B waits, though it is already counted as
    // shown.
    if (fullscreen_.size() == 1) openFront();
    publish();
}

void AdNetworkSim::openFront() {
    // Runs again for each waiting ad, so each gets its full time on screen, however long it
    // waited.
    openedAt_ = world_.clock().realtimeSinceStartup;
    world_.input().setPointerBlocked(true);
    // The ad covers the app, whose loop stops until it closes.
    world_.setHeld(true);
    fullscreen_.front()->opened();
}

void AdNetworkSim::closeFullscreen() {
    if (fullscreen_.empty()) return;
    // Keeps the ad alive through closed() after it has left the queue.
    std::shared_ptr<AdObject> ad = fullscreen_.front();
    fullscreen_.pop_front();
    ad->closed();
    // Ads shown while another covered the screen come on one after the other.
    if (!fullscreen_.empty()) {
        openFront();
    } else {
        world_.input().setPointerBlocked(false);
        world_.setHeld(false);
        // The cap runs from the closing of the last queued ad; between queued ads the hold and the
        // pointer block stay on.
        closedAt_ = world_.clock().realtimeSinceStartup;
        closedOnce_ = true;
    }
    publish();
}

void AdNetworkSim::ownFullscreenShown() {
    ++state_.fullscreenShows;
    // A second call while open is counted but must not save the time scale again: it would save 0,
    // and game time would never resume.
    if (!ownOpen_) {
        ownOpen_ = true;
        timeScaleBeforeOwn_ = world_.clock().timeScale;
        world_.clock().timeScale = 0;
    }
    publish();
}

void AdNetworkSim::ownFullscreenClosed() {
    // The cap starts from this call even if no picture of the game's own was marked open.
    closedAt_ = world_.clock().realtimeSinceStartup;
    closedOnce_ = true;
    if (!ownOpen_) return;
    ownOpen_ = false;
    // Unless the game set its own time scale meanwhile.
    if (world_.clock().timeScale == 0) world_.clock().timeScale = timeScaleBeforeOwn_;
}

void AdNetworkSim::tapFullscreen() {
    if (!fullscreen_.empty()) fullscreen_.front()->tapped();
}

void AdNetworkSim::tapView(AdFormat format) {
    std::shared_ptr<AdView> latest;
    // Views come in creation order, so the last match is the newest.
    for (auto& view : views())
        if (view->format() == format) latest = view;
    if (latest) latest->tap();
}

// --- the frame ---

void AdNetworkSim::tick() {
    // Due loads are collected first and answered afterwards, because loadFinished() may start
    // another load, and adding to `loads_` while it is being filtered would break the walk.
    std::vector<std::pair<std::shared_ptr<AdObject>, std::uint64_t>> due;
    std::erase_if(loads_, [&](PendingLoad& load) {
        auto object = load.object.lock();
        if (!object || object->loadTicket_ != load.ticket) return true; // released or loading again
        // A count of 30 is answered by the 30th tick after the request, a count of 1 by the next
        // one.
        if (--load.framesLeft > 0) return false;
        due.emplace_back(std::move(object), load.ticket);
        return true;
    });
    for (auto& [object, ticket] : due) {
        // Loads due together take their letters in request order; released or superseded loads use
        // up none.
        const bool filled = fill_.next();
        // Ticket and flags are set before loadFinished(), which may correct the flags, as AdLoader
        // does, or start a new load whose ticket must not be wiped.
        object->loadTicket_ = 0;
        object->loaded_ = filled;
        object->failed_ = !filled;
        object->loadFinished(filled, filled ? std::string() : std::string(AdFill::kNoFillMessage));
    }

    // Headless after its set time; in the window a test ad closes itself after its countdown.
    if (!fullscreen_.empty() &&
        fullscreenOpenSeconds() >=
            (world_.headless() ? config_.fullscreenCloseSeconds : config_.windowCloseSeconds) - 1e-9)
        closeFullscreen();

    // Handlers may raise further events (or start loads); those wait for the next frame.
    std::vector<QueuedEvent>& batch = dispatching_;
    // After the swap raise() fills the other list, so handlers can queue events without disturbing
    // this loop.
    batch.swap(events_);
    // An event whose ad has been released is skipped; otherwise the lock keeps the ad alive until
    // its handler returns.
    for (auto& e : batch)
        if (auto target = e.target.lock()) e.event(*target);
    batch.clear();
    publish();
}

std::vector<std::shared_ptr<AdView>> AdNetworkSim::views() const {
    std::vector<std::shared_ptr<AdView>> out;
    for (auto& weak : objects_) {
        auto object = weak.lock();
        if (!object) continue;
        // The cast relies on these two formats belonging to AdView objects only; publish() relies
        // on the same rule.
        if (object->format() == AdFormat::Banner || object->format() == AdFormat::NativeExpress)
            out.push_back(std::static_pointer_cast<AdView>(object));
    }
    return out;
}

namespace {

// Values are written into the state's own strings and lists, which keep their room from frame to
// frame: publishing an unchanged state allocates nothing.
void assignView(AdViewState& v, const AdView& view, Vector2 screen) {
    v.exists = true;
    v.format.assign(adFormatName(view.format()));
    v.unit.assign(view.unit());
    // Resolved again on each publish, so a size that depends on the screen follows a change of
    // screen.
    const AdSize size = resolveAdSize(view.size(), screen);
    v.width = size.width;
    v.height = size.height;
    v.position = view.position();
    v.loading = view.isLoading();
    v.loaded = view.isLoaded();
    v.failed = view.loadFailed();
    v.shown = view.shown();
    v.visible = view.visible();
}

void clearView(AdViewState& v) {
    // The strings are moved out before the reset and put back empty, which keeps their buffers.
    std::string format = std::move(v.format), unit = std::move(v.unit);
    format.clear();
    unit.clear();
    v = AdViewState();
    v.format = std::move(format);
    v.unit = std::move(unit);
}

void assignUnit(AdUnitState& u, const AdObject& object) {
    u.exists = true;
    u.unit.assign(object.unit());
    u.loading = object.isLoading();
    u.loaded = object.isLoaded();
}

} // namespace

void AdNetworkSim::publish() {
    const Vector2 screen = world_.input().screenSize();
    size_t views = 0, interstitials = 0;
    // Cleared first, so that a banner released since the last publish reads as not existing.
    clearView(state_.banner);
    clearView(state_.native);
    state_.rewarded.exists = state_.rewarded.loading = state_.rewarded.loaded = false;
    state_.rewarded.unit.clear();
    for (auto& weak : objects_) {
        auto object = weak.lock();
        if (!object) continue;
        if (object->format() == AdFormat::Banner || object->format() == AdFormat::NativeExpress) {
            auto& view = static_cast<AdView&>(*object);
            if (views == state_.views.size()) state_.views.emplace_back();
            AdViewState& v = state_.views[views++];
            assignView(v, view, screen);
            // Later views overwrite earlier ones: after banner A, native B and banner C, `views`
            // has three entries, `banner` shows C and `native` shows B.
            assignView(view.format() == AdFormat::Banner ? state_.banner : state_.native, view, screen);
        } else if (object->format() == AdFormat::Interstitial) {
            if (interstitials == state_.interstitials.size()) state_.interstitials.emplace_back();
            assignUnit(state_.interstitials[interstitials++], *object);
        } else if (object->format() == AdFormat::Rewarded) {
            assignUnit(state_.rewarded, *object);
        }
    }
    // Cuts off entries left from a longer list: with three views last time and two now, the third
    // goes.
    state_.views.resize(views);
    state_.interstitials.resize(interstitials);
    state_.fullscreenOpen = !fullscreen_.empty();
    state_.fullscreenFormat.clear();
    state_.fullscreenUnit.clear();
    if (!fullscreen_.empty()) {
        state_.fullscreenFormat.assign(adFormatName(fullscreen_.front()->format()));
        state_.fullscreenUnit.assign(fullscreen_.front()->unit());
    }
}

} // namespace candy
