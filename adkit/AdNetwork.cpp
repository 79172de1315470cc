/*
 * Gives each ad kind the text used for it in log lines, with the plain number as fallback.
 */
#include "adkit/AdNetwork.hpp"

namespace candy {

std::string adNetworkName(AdNetwork kind) {
    switch (kind) {
    case AdNetwork::EMPTY:
        return "EMPTY";
    case AdNetwork::ADMOBINTERSTITIAL:
        return "ADMOBINTERSTITIAL";
    case AdNetwork::ADMOBHOUSEINTERSTITIAL:
        return "ADMOBHOUSEINTERSTITIAL";
    case AdNetwork::VORELINTERSTITIAL:
        return "VORELINTERSTITIAL";
    case AdNetwork::ADMOBREWARDEDVIDEO:
        return "ADMOBREWARDEDVIDEO";
    }
    // Reached when an integer outside the enumeration was cast to AdNetwork: 9 becomes "9".
    return std::to_string(static_cast<int>(kind));
}

} // namespace candy
