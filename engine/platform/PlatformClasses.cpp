/*
 * Enters the platform's enums and state records into the one shared ClassRegistry, each under a
 * text name. Platform::install looks up AppServicesView there by its C++ type, so this has to run
 * before that lookup can find it.
 */
#include "engine/platform/AdClientState.hpp"
#include "engine/platform/AnalyticsClient.hpp"
#include "engine/platform/AppServicesState.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerPlatformClasses() {
    auto& r = ClassRegistry::instance();
    // The pairs are listed by hand, so an enumerator added to the type is not registered until it
    // gets a pair here.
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
    // Registered under a name that differs from the C++ type's.
    r.addRecord<AppServicesView>("AppServices");
}

} // namespace candy
