#pragma once
// The ad facade: the one entry point of game code into advertising. It lives on a node of the
// first scene, makes itself the single instance of the run and survives scene loads. At start it
// picks the store links and unit identifiers, copies the cross-promotion overlay under itself
// and requests every ad kind its sequences can show. Game code reaches it only through
// VorelSdk::Instance(world) and skips its ad call when that is none.

#include "adkit/AdMob.hpp"
#include "adkit/AdSequence.hpp"
#include "adkit/AndroidStore.hpp"
#include "adkit/BannerSize.hpp"
#include "adkit/CrossPromoOverlay.hpp"
#include "engine/ads/AnalyticsClient.hpp"
#include "engine/core/Behaviour.hpp"

#include <memory>
#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class VorelSdk : public Behaviour {
  public:
    // Created before the game components of its scene, so their first calls find it ready.
    static constexpr int kExecutionOrder = -100;

    // --- level data ---
    std::vector<AdSequence> adSequences; // indexed by the id that game code passes
    bool admobBanner = false;
    bool admobNative = false;
    bool hideNativeOnStart = false;
    BannerSize admobBannerSize = BannerSize::SmartBanner;
    AdPosition admobBannerPosition = AdPosition::Bottom;
    AdPosition admobNativePosition = AdPosition::Center;
    std::string gpMoreFunURL;
    std::string gpAdmobBannerID, gpAdmobInterstitialID, gpAdmobNativeID, gpAdmobHouseInterstitialID,
        gpAdmobRewardedID;
    std::string amAdmobBannerID, amAdmobInterstitialID, amAdmobNativeID, amAdmobHouseInterstitialID,
        amAdmobRewardedID;
    Ref<Node> VorelCrossPromo; // template of the cross-promotion overlay; may be unset

    // --- build-time values (from the settings "app.store" and "store.*Host") ---
    AndroidStore androidStore = AndroidStore::Google;
    std::string gpRateUsURL;
    std::string amRateUsURL;

    // --- state ---
    std::string bundleIdentifier;
    std::string store;
    std::string rateUsURL, moreFunURL;
    std::string admobBannerID, admobNativeID, admobInterstitialID, admobHouseInterstitialID, admobRewardedID;
    bool initialized = false;
    bool initAdmobBanner = false, initAdmobNative = false, initAdmobInterstitial = false,
         initAdmobHouseInterstitial = false, initAdmobRewarded = false;
    Ref<CrossPromoOverlay> crossPromo;

    // The single facade of the world, found, registered and initialised on first use if it has
    // not registered itself yet; none when no loaded scene holds one.
    static VorelSdk* Instance(World& world);

    // --- what game code calls ---
    void ShowBanner();
    void HideBanner();
    void ShowNative();
    void HideNative();
    void ShowSequence(int sequenceId);
    std::string RateUsURL() { return rateUsURL; }
    std::string MoreFunURL() { return moreFunURL; }
    void LogScreen(const std::string& title);
    void SetGenderAge(AnalyticsGender gender, int age);

    // --- used inside the kit ---
    bool showAdNetwork(AdNetwork kind);
    bool ShowAdmobRewardedVideo();
    void initializeAdmobBanner();
    void initializeAdmobNative();
    // A second video network's ads are left to the ad network's mediation.
    void initializeVideoAds() {}
    bool ShowVideoAd();
    bool ShowVideoRewardedAd();
    bool isVideoRewardedAvailable() { return true; }

    AdMob& adMob();

    void onCreate() override;
    static void bind(ClassBuilder<VorelSdk>& c);

  private:
    void readPlatform();
    void becomeInstance();
    void initialize();
    void chooseStore();
    void createCrossPromo();
    void initAdNetwork(AdNetwork kind);
    void initializeAdmobInterstitial();
    void initializeAdmobHouseInterstitial();
    void initializeAdmobRewardedVideo();
    void ShowFailover(AdNetwork current, AdNetwork failOver, AdNetwork failOver2);
    bool ShowAdmobInterstitial();
    bool ShowAdmobHouseInterstitial();
    bool showVorelInterstitial();

    std::unique_ptr<AdMob> adMob_;
    bool platformRead_ = false;
};

} // namespace candy
