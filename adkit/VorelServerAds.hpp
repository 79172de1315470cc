#pragma once
// The server's word on ads for this app: once a run it reads the ad-settings feed from the
// promotion server (the setting promo.host) and sets adsEnabling from the entry whose bundleId
// holds the app's bundle identifier. It makes itself the single instance of the run and
// survives scene loads; a later copy removes its own node.

#include "engine/core/Behaviour.hpp"
#include "engine/platform/Xml.hpp"

#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class VorelServerAds : public Behaviour {
  public:
    // --- level data ---
    bool adsEnabling = false;

    // --- state ---
    std::string adsValue;
    std::string crossPromoXMLUrlIOS = "vw_ios_ads_settings.xml";
    std::string crossPromoXMLUrlWeb = "vw_ios_ads_settings.xml";
    std::string crossPromoXMLUrlAndroid = "vw_ios_ads_settings.xml";
    int countAds = 3;
    // The rotation position; the feed is read once a run, so it lives with the one instance.
    double pickGame = 0;
    bool fetched = false; // the feed's fetch has ended (well or not)

    static VorelServerAds* Instance(World& world);

    // The feed's address for the running platform, on the promotion server.
    std::string feedAddress() const;

    // The parsing steps; false where the pass stops at a fault (logged).
    bool ProcessGamesCount(const std::vector<XmlNode>& nodes);
    bool ProcessGames(const std::vector<XmlNode>& nodes);
    // Parses a whole feed: the count, then the games.
    void readFeed(const std::string& text);

    void onCreate() override;
    void onStart() override;
    static void bind(ClassBuilder<VorelServerAds>& c);

  private:
    void becomeInstance();
    Routine fetchSettings();
    std::string bundleIdentifier() const;
};

} // namespace candy
