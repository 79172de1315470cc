#pragma once
// A custom native ad inside the game's own panel: the panel asks the ad network for an ad of
// its template through an ad loader, once, before its first frame. The loader's handlers only
// keep the ad and raise adLoaded; the next frame puts the ad's picture into imgMain when its
// template is one the panel knows. The panel's button reports a press on the picture as a click.
// The unit path, the template ids and the app identifier are settings (ads.appId,
// ads.customNative.*).

#include "engine/ads/AdLoader.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/RawImage.hpp"

#include <memory>
#include <string>

namespace candy {

template <class T> class ClassBuilder;

class AdMobNativeAdvance : public Behaviour {
  public:
    // --- level data ---
    Ref<RawImage> imgMain;

    // --- state ---
    bool adLoaded = false; // an ad has arrived and waits to be put on screen
    std::shared_ptr<CustomNativeTemplateAd> customNativeTemplateAd;
    Ref<Texture> mainImageTexture;
    std::string headline;

    // --- settings, read when the panel starts ---
    std::string AdUnitId;
    std::string TemplateId;
    long long NATIVE_AD_TEMPLATE_1 = 0;
    long long NATIVE_AD_TEMPLATE_2 = 0; // the template asked for
    std::string appId;

    void RequestNativeAd();
    void HandleCustomNativeAdLoaded(std::shared_ptr<CustomNativeTemplateAd> ad);
    void HandleNativeAdFailedToLoad(const std::string& message);
    void AdClicked();

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    static void bind(ClassBuilder<AdMobNativeAdvance>& c);

  private:
    void readSettings();
    void showAd();

    std::shared_ptr<AdLoader> adLoader_;
};

} // namespace candy
