/*
 * Enters the kit's enumerations, its record type and its behaviours in the shared ClassRegistry
 * under text names. Everything happens in one call that changes only the registry.
 */
#include "adkit/AdkitClasses.hpp"

#include "adkit/AdMobNativeAdvance.hpp"
#include "adkit/AdSequence.hpp"
#include "adkit/CrossPromo.hpp"
#include "adkit/PromoIcon2.hpp"
#include "adkit/Sample.hpp"
#include "adkit/TestPromo.hpp"
#include "adkit/VorelAutoType.hpp"
#include "adkit/VorelSdk.hpp"
#include "adkit/VorelServerAds.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void registerAdkitClasses() {
    auto& r = ClassRegistry::instance();
    // These names match what adNetworkName returns, so a kind reads the same here and in the log.
    // A new enumerator has to be added in both places.
    r.addEnum<AdNetwork>("AdNetwork", {{"EMPTY", AdNetwork::EMPTY},
                                       {"ADMOBINTERSTITIAL", AdNetwork::ADMOBINTERSTITIAL},
                                       {"ADMOBHOUSEINTERSTITIAL", AdNetwork::ADMOBHOUSEINTERSTITIAL},
                                       {"VORELINTERSTITIAL", AdNetwork::VORELINTERSTITIAL},
                                       {"ADMOBREWARDEDVIDEO", AdNetwork::ADMOBREWARDEDVIDEO}});
    r.addEnum<BannerSize>("BannerSize", {{"Banner", BannerSize::Banner},
                                         {"MediumRectangle", BannerSize::MediumRectangle},
                                         {"IABBanner", BannerSize::IABBanner},
                                         {"Leaderboard", BannerSize::Leaderboard},
                                         {"SmartBanner", BannerSize::SmartBanner}});
    r.addEnum<AndroidStore>("AndroidStore",
                            {{"Google", AndroidStore::Google}, {"Amazon", AndroidStore::Amazon}});
    // AdSequence is a plain struct without a Behaviour base, so it is entered as a record and not
    // through add.
    r.addRecord<AdSequence>("AdSequence");
    // Each string repeats the class name; renaming a class in C++ leaves its registered name
    // unchanged until the string is edited too.
    r.add<VorelSdk>("VorelSdk");
    r.add<VorelServerAds>("VorelServerAds");
    r.add<AdMobNativeAdvance>("AdMobNativeAdvance");
    r.add<VorelAutoType>("VorelAutoType");
    r.add<TestPromo>("TestPromo");
    r.add<Sample>("Sample");
    r.add<CrossPromo>("CrossPromo");
    r.add<PromoIcon2>("PromoIcon2");
}

} // namespace candy
