/*
 * Answers custom native loads with a ready-made ad and draws the picture it shows.
 * AdLoader::load() queues a request; when the network's tick() answers it, loadFinished() builds
 * the ad or a failure text and queues an event for the game's handlers. The ad then reports clicks
 * and impressions back to the network's counters.
 */
#include "engine/ads/AdLoader.hpp"

#include "engine/ads/AdNetworkSim.hpp"
#include "engine/render/Texture.hpp"

#include <cmath>

namespace candy {

// --- the ad ---

CustomNativeTemplateAd::CustomNativeTemplateAd(std::weak_ptr<AdNetworkSim> network, std::string templateId,
                                               std::string headline, std::shared_ptr<Texture> picture)
    : network_(std::move(network)), templateId_(std::move(templateId)), headline_(std::move(headline)),
      picture_(std::move(picture)), assetNames_{kHeadline, kImage, kMainImage} {}

CustomNativeTemplateAd::~CustomNativeTemplateAd() = default;

// Both image names give the same picture; the caller gets a plain pointer and must keep the ad
// alive while using it.
Texture* CustomNativeTemplateAd::image(std::string_view name) const {
    return name == kImage || name == kMainImage ? picture_.get() : nullptr;
}

std::string CustomNativeTemplateAd::text(std::string_view name) const {
    return name == kHeadline ? headline_ : std::string();
}

// The name is passed on without a check against assetNames(). Once the network is gone the report
// is dropped.
void CustomNativeTemplateAd::performClick(std::string_view assetName) {
    if (auto network = network_.lock()) network->customNativeClicked(assetName);
}

void CustomNativeTemplateAd::recordImpression() {
    if (auto network = network_.lock()) network->customNativeImpression();
}

// --- the loader ---

AdLoader::AdLoader(std::weak_ptr<AdNetworkSim> network, std::string unit,
                   std::vector<std::string> templateIds)
    : AdObject(std::move(network), AdFormat::CustomNative, std::move(unit)),
      templateIds_(std::move(templateIds)) {}

void AdLoader::load(const AdRequest&) {
    startLoad();
}

void AdLoader::loadFinished(bool filled, const std::string& message) {
    auto network = network_.lock();
    if (!network) return;
    std::shared_ptr<CustomNativeTemplateAd> ad;
    std::string failure = message;
    if (filled && templateIds_.empty()) {
        // A loader that names no template can be served nothing.
        filled = false;
        // The network has already marked this load as filled, so the flags are turned round here
        // to agree with the failure event.
        failed_ = true;
        loaded_ = false;
        failure = "No template requested";
    }
    if (filled) {
        const AdClientConfig& c = network->config();
        // The configured template wins even if the loader did not ask for it. With that setting
        // empty, a loader of "a" and "b" is served "a".
        const std::string& served =
            c.customNativeTemplate.empty() ? templateIds_.front() : c.customNativeTemplate;
        ad = std::make_shared<CustomNativeTemplateAd>(network, served, c.customNativeHeadline,
                                                      drawTestAdPicture());
    }
    // The queued event owns the ad until delivery but does not keep the loader alive. Handlers are
    // looked up on delivery, so one set after load() still counts.
    network->raise(shared_from_this(), [ad, failure](AdObject& o) {
        auto& events = static_cast<AdLoader&>(o).events;
        if (ad && events.customNativeAdLoaded) events.customNativeAdLoaded(ad);
        if (!ad && events.failedToLoad) events.failedToLoad(failure);
    });
}

// --- the picture ---

std::shared_ptr<Texture> drawTestAdPicture() {
    constexpr int kWidth = 256, kHeight = 160;
    const Color sky(0.56f, 0.83f, 1.0f), grass(0.55f, 0.82f, 0.35f), stick(0.98f, 0.95f, 0.88f);
    const Color pink(1.0f, 0.42f, 0.67f), cream(1.0f, 0.94f, 0.97f);
    auto picture = std::make_shared<Texture>();
    picture->create(kWidth, kHeight, sky);
    // Rows run bottom-up: grass along the bottom, a lollipop standing in it.
    picture->fillRect(0, 0, kWidth, 28, grass);
    // The stick covers rows 20 to 81: its foot stands in the grass, and its top is painted over by
    // the candy, which begins near row 58.
    picture->fillRect(124, 20, 8, 62, stick);
    const float cx = 128, cy = 104, radius = 46;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > radius) continue;
            // A swirl: stripes that wind with the angle.
            const float turn = std::atan2(dy, dx) / 6.2831853f;
            // `turn` runs from -0.5 to 0.5, and adding 1 keeps the sum positive because fmod keeps
            // the sign. At radius 22 and a quarter turn the sum is 3.25, so the band is 0.25 and
            // pink; at radius 27.5 it is 0.75 and cream. Where the angle jumps by a whole turn the
            // fraction stays the same, so no seam shows.
            const float band = std::fmod(r / 11.0f + turn + 1.0f, 1.0f);
            picture->setPixel(x, y, band < 0.5f ? pink : cream);
        }
    }
    picture->apply();
    return picture;
}

} // namespace candy
