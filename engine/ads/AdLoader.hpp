#pragma once
// Custom native ads: instead of a view that the network draws, the game asks an ad loader for ads
// of its own templates and draws their assets (a picture, a headline) in its own panels. The
// loader is an ad object like the others: the game holds it while it waits, and its events reach
// the handlers on the main thread between frames. The simulated network answers with a picture
// of its own (a lollipop on a sky) and a headline from its settings.

#include "engine/ads/AdObjects.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace candy {

class Texture;

// One custom native ad: named assets, the template that lays them out, and the reports the app
// makes of what the player saw and touched.
class CustomNativeTemplateAd {
  public:
    CustomNativeTemplateAd(std::weak_ptr<AdNetworkSim> network, std::string templateId, std::string headline,
                           std::shared_ptr<Texture> picture);
    ~CustomNativeTemplateAd();
    CustomNativeTemplateAd(const CustomNativeTemplateAd&) = delete;
    CustomNativeTemplateAd& operator=(const CustomNativeTemplateAd&) = delete;

    static constexpr const char* kHeadline = "Headline";
    static constexpr const char* kImage = "Image2";
    static constexpr const char* kMainImage = "MainImage";

    const std::string& templateId() const { return templateId_; }
    const std::vector<std::string>& assetNames() const { return assetNames_; }
    // The image asset of that name (it lives as long as the ad), or null for any other name.
    Texture* image(std::string_view name) const;
    // The text asset of that name, or "" for any other name.
    std::string text(std::string_view name) const;
    // The player touched the asset of that name.
    void performClick(std::string_view assetName);
    // The app showed the ad.
    void recordImpression();

  private:
    std::weak_ptr<AdNetworkSim> network_;
    std::string templateId_;
    std::string headline_;
    std::shared_ptr<Texture> picture_;
    std::vector<std::string> assetNames_;
};

struct AdLoaderEvents {
    std::function<void(std::shared_ptr<CustomNativeTemplateAd> ad)> customNativeAdLoaded;
    std::function<void(const std::string& message)> failedToLoad;
};

// Loads custom native ads of the templates it was built for from one unit.
class AdLoader final : public AdObject {
  public:
    AdLoader(std::weak_ptr<AdNetworkSim> network, std::string unit, std::vector<std::string> templateIds);

    const std::vector<std::string>& templateIds() const { return templateIds_; }
    void load(const AdRequest& request);

    AdLoaderEvents events;

  private:
    void loadFinished(bool filled, const std::string& message) override;
    std::vector<std::string> templateIds_;
};

// The picture the simulated network serves in its custom native ads.
std::shared_ptr<Texture> drawTestAdPicture();

} // namespace candy
