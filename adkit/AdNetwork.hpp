#pragma once
// The ad kinds that an ad sequence can show.

#include <string>

namespace candy {

enum class AdNetwork {
    EMPTY = 0,                  // no ad; showing it counts as success
    ADMOBINTERSTITIAL = 1,      // the ad network's interstitial placement
    ADMOBHOUSEINTERSTITIAL = 2, // the network's second interstitial placement (house ads)
    VORELINTERSTITIAL = 3,      // our own cross-promotion overlay
    ADMOBREWARDEDVIDEO = 4,     // the ad network's rewarded video
};

// The member name as the log writes it; a value outside the enumeration as its number.
std::string adNetworkName(AdNetwork kind);

} // namespace candy
