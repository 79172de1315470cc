/*
 * Gives the shared ClassRegistry the ad enums, as pairs of text name and value, and the ad state
 * records, each under a text name. The AdClient constructor looks AdClientState up here by its C++
 * type, so this has to run before an AdClient is built.
 */
#include "engine/ads/AdClientState.hpp"
#include "engine/ads/AnalyticsClient.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerAdClasses() {
    auto& r = ClassRegistry::instance();
    r.addEnum<AdPosition>("AdPosition", {{"Top", AdPosition::Top},
                                         {"Bottom", AdPosition::Bottom},
                                         {"TopLeft", AdPosition::TopLeft},
                                         {"TopRight", AdPosition::TopRight},
                                         {"BottomLeft", AdPosition::BottomLeft},
                                         {"BottomRight", AdPosition::BottomRight},
                                         {"Center", AdPosition::Center}});
    r.addEnum<AnalyticsGender>("AnalyticsGender", {{"Male", AnalyticsGender::Male},
                                                   {"Female", AnalyticsGender::Female},
                                                   {"Unspecified", AnalyticsGender::Unspecified}});
    r.addRecord<AdViewState>("AdViewState");
    r.addRecord<AdUnitState>("AdUnitState");
    r.addRecord<AdClientState>("AdClientState");
    r.addRecord<AnalyticsState>("AnalyticsState");
    // The registered name differs from the C++ type: a lookup by text must use ParentalGate, not
    // ParentalGateView.
    r.addRecord<ParentalGateView>("ParentalGate");
}

} // namespace candy
