#pragma once
// The rotation of a promotion reader (the cross-promotion overlay, the icon): which game of the
// promotion feed it shows. One rotation per reader class and world, shared by all its readers and
// kept for the whole run, so each new fetch of a feed shows the next game, wrapping from the
// last to the first. A pass whose pick is this very app asks for another fetch; once a whole
// turn of the rotation picked only this app, the reader gives up instead of fetching for ever.
// The kit bounds that turn itself (kMaxSelfPicks), whatever count the feed claims, and each
// fetch after the first in a row waits longer (refetchPause), so a feed cannot keep the game
// fetching back to back.
//
// What a feed says is bounded where it is read: a caption longer than the setting
// promo.maxTextChars is cut there, an address longer than it refuses its entry, and one pass hands
// on at most kMaxPicturesPerPass different picture addresses.

#include "engine/core/World.hpp"
#include "engine/platform/Xml.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace candy {

class Log;

struct PromoEntry {
    std::string promoText;
    std::string thumbURL;
    std::string link;
};

enum class PromoPass {
    Picked,     // entries handed on (or none matched the position)
    FetchAgain, // the pick was this app: fetch the feed again for the next one
    GaveUp,     // a whole turn picked only this app: stop fetching
    Fault,      // the feed is faulty at this point; what was set stays
};

struct PromoRotation {
    double pickGame = 0;
    int countAds = 3;
    int selfPicksInARow = 0;

    static constexpr int kMaxSelfPicks = 4;
    static constexpr int kMaxPicturesPerPass = 4;
    // Real seconds to wait before the next fetch: none after one self pick (the next game shows
    // at once), then 1, 2, 4 … up to a minute.
    double refetchPause() const;
};

class PromoRotations : public WorldService {
  public:
    explicit PromoRotations(World&) {}
    PromoRotation& of(const std::string& reader) { return rotations_[reader]; }

  private:
    std::map<std::string, PromoRotation> rotations_;
};

// Texts and the app that a reader's passes use.
struct PromoReaderTexts {
    std::string errorText; // before every fault ("Vorel Interstitial ERROR: ")
    std::string matchText; // when the pick is this app ("name matched intersitial")
    std::string bundleIdentifier;
    std::size_t maxTextChars = 300; // the setting promo.maxTextChars
};

// The start of `text` of at most `maxChars` characters, cut between UTF-8 characters and marked
// with an ellipsis when cut.
std::string boundedFeedText(const std::string& text, std::size_t maxChars);
// The setting promo.maxTextChars of the world.
std::size_t promoTextLimit(World& world);

// countAds = the attribute "id" of each count node (the last wins); false at a faulty one.
bool processPromoCount(PromoRotation& rotation, const std::vector<XmlNode>& nodes,
                       const PromoReaderTexts& texts, Log& log);

// One pass of the pick: advances the rotation, then hands every entry at the position that is
// not this app to `onPick`.
PromoPass processPromoGames(PromoRotation& rotation, const std::vector<XmlNode>& nodes,
                            const PromoReaderTexts& texts, Log& log,
                            const std::function<void(const PromoEntry&)>& onPick);

// A whole feed's text: parsed, then its count taken and its games picked from. A document that
// is not well-formed is a fault (logged with the reader's error text).
PromoPass readPromoFeed(PromoRotation& rotation, const std::string& text, const PromoReaderTexts& texts,
                        Log& log, const std::function<void(const PromoEntry&)>& onPick);

// The address of a feed on the promotion server (the setting promo.host), by the running
// platform: the Android file on Android, the iOS file on an iPhone, the web file elsewhere.
std::string promoFeedAddress(World& world, const std::string& android, const std::string& ios,
                             const std::string& web);

} // namespace candy
