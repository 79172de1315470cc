/*
 * Passes requests for ads on to one simulated network, which holds the config and the ad state,
 * and adds what depends on the screen: where views and the close button lie, and whether a press
 * closes a full-screen ad. Settings are read once, at construction. Closing has two paths: by time
 * in headless runs, by pointer in the window.
 */
#include "engine/ads/AdClient.hpp"

#include "engine/core/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"

#include <algorithm>

namespace candy {

// Copies the values out of the settings, so a later change to a setting does not reach a network
// already configured with the result.
AdClientConfig adClientConfig(const Settings& s) {
    AdClientConfig c;
    c.fill = s.getString("ads.fill");
    c.loadFrames = s.getInt("ads.loadFrames");
    c.fullscreenCloseSeconds = s.getFloat("ads.fullscreenCloseSeconds");
    c.windowCloseSeconds = s.getFloat("ads.windowCloseSeconds");
    c.minSecondsBetweenFullscreen = s.getFloat("ads.minSecondsBetweenFullscreen");
    c.testBannerUnit = s.getString("ads.testUnit.banner");
    c.testNativeUnit = s.getString("ads.testUnit.native");
    c.testInterstitialUnit = s.getString("ads.testUnit.interstitial");
    c.testRewardedUnit = s.getString("ads.testUnit.rewarded");
    c.rewardType = s.getString("ads.rewardType");
    c.rewardAmount = s.getFloat("ads.rewardAmount");
    return c;
}

// The script root "ads" is a raw pointer into the network's own state, so it is valid only while
// that network lives. Platform must hold its settings before this runs.
AdClient::AdClient(World& world) : world_(world), network_(std::make_shared<AdNetworkSim>(world)) {
    network_->configure(adClientConfig(world.service<Platform>().settings()));
    world.service<ScriptRoots>().add("ads", &network_->state(),
                                     ClassRegistry::instance().find(typeid(AdClientState)));
}

AdClient::~AdClient() = default;

std::shared_ptr<AdView> AdClient::createBannerView(std::string unit, AdSize size, AdPosition position) {
    return network_->createView(AdFormat::Banner, std::move(unit), size, position);
}

std::shared_ptr<AdView> AdClient::createNativeExpressView(std::string unit, AdSize size,
                                                          AdPosition position) {
    return network_->createView(AdFormat::NativeExpress, std::move(unit), size, position);
}

std::shared_ptr<InterstitialAd> AdClient::createInterstitial(std::string unit) {
    return network_->createInterstitial(std::move(unit));
}

const std::string& AdClient::testUnit(AdFormat format) const {
    const AdClientConfig& c = network_->config();
    switch (format) {
    case AdFormat::Banner:
        return c.testBannerUnit;
    case AdFormat::NativeExpress:
        return c.testNativeUnit;
    case AdFormat::Interstitial:
        return c.testInterstitialUnit;
    case AdFormat::Rewarded:
        return c.testRewardedUnit;
    case AdFormat::CustomNative: // no test unit of their own: the native one stands in
        return c.testNativeUnit;
    }
    // Reached only by a format that no case names.
    return c.testBannerUnit;
}

AdRect AdClient::closeButtonRect() const {
    const Vector2 screen = world_.input().screenSize();
    // Large, in the top-left corner: the game's own buttons (pause, quit) are at the right.
    const float side = std::max(88.0f, screen.y * 0.17f);
    const float margin = side * 0.2f;
    return {margin, margin, side, side};
}

// Gives 0 with no ad open and never goes negative. pointerEvents does not consult it, so the
// countdown does not hold back the button.
double AdClient::fullscreenSecondsLeft() const {
    if (!fullscreenAdOpen()) return 0;
    const AdClientConfig& c = config();
    const double total = world_.headless() ? c.fullscreenCloseSeconds : c.windowCloseSeconds;
    return std::max(0.0, total - network_->fullscreenOpenSeconds());
}

AdRect AdClient::viewRect(const AdView& view) const {
    return placeAdView(view.size(), view.position(), world_.input().screenSize());
}

void AdClient::pointerEvents() {
    // Headless runs close full-screen ads by time; in the window the player presses the button.
    if (world_.headless() || !fullscreenAdOpen()) return;
    Input& input = world_.input();
    // A press counts from the first frame the ad is shown, a little outside the button too.
    AdRect area = closeButtonRect();
    // The slack (0.15 of the side) is less than the margin (0.2), so the widened area stays on the
    // screen: at 720 high it starts at 6.12 and is 159.12 wide.
    const float slack = area.width * 0.15f;
    area = {area.x - slack, area.y - slack, area.width + 2 * slack, area.height + 2 * slack};
    if (input.rawPointerPressedThisFrame() && area.contains(input.pointerPosition())) closeFullscreenAd();
}

} // namespace candy
