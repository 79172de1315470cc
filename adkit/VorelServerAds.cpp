/*
 * Fetches the ad settings and works out whether this app shows ads. onCreate settles which copy is
 * the registered one, onStart lets only that copy start fetchSettings, and the downloaded text
 * goes through readFeed to ProcessGamesCount and then ProcessGames, which sets adsEnabling. A
 * fault is logged and ends the reading, with the values set so far left in place.
 */
#include "adkit/VorelServerAds.hpp"

#include "adkit/PromoRotation.hpp"
#include "adkit/ReadOnlyField.hpp"
#include "engine/core/Instances.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Http.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

namespace {
constexpr const char* kErrorText = "Vorel icon ERROR: ";
}

VorelServerAds* VorelServerAds::Instance(World& world) {
    auto& instances = world.service<Instances>();
    if (auto* ads = instances.get<VorelServerAds>()) return ads;
    // A component found by this search registers itself at once, so a call before its onCreate
    // works; onCreate then finds itself registered and changes nothing.
    VorelServerAds* found = world.findComponent<VorelServerAds>();
    if (found) found->becomeInstance();
    return found;
}

void VorelServerAds::becomeInstance() {
    world().service<Instances>().set(this);
    world().keepAcrossLoads(&node());
}

void VorelServerAds::onCreate() {
    VorelServerAds* registered = world().service<Instances>().get<VorelServerAds>();
    if (!registered) {
        becomeInstance();
        return;
    }
    if (registered != this) world().destroy(&node());
}

void VorelServerAds::onStart() {
    // A copy that lost in onCreate must not fetch as well.
    if (world().service<Instances>().get<VorelServerAds>() != this) return;
    startRoutine(fetchSettings());
}

std::string VorelServerAds::bundleIdentifier() const {
    return world().service<Platform>().app().bundleIdentifier();
}

std::string VorelServerAds::feedAddress() const {
    // The three file names start out equal, so the platform makes no difference until one is
    // changed.
    return promoFeedAddress(world(), crossPromoXMLUrlAndroid, crossPromoXMLUrlIOS, crossPromoXMLUrlWeb);
}

Routine VorelServerAds::fetchSettings() {
    auto fetch = world().service<Http>().fetchText(feedAddress());
    co_await untilDone(fetch);
    // Set before the error test so that a failed fetch counts as ended too. Nothing waits between
    // here and the parsing, so other routines do not see it true with the feed still unread.
    fetched = true;
    if (!fetch->error.empty()) {
        logError(kErrorText + fetch->error);
        co_return;
    }
    readFeed(fetch->body);
}

void VorelServerAds::readFeed(const std::string& text) {
    XmlDocument doc;
    std::string error;
    if (!doc.load(text, &error)) {
        logError(kErrorText + error);
        return;
    }
    // The games are walked against the new count, so it must be read first.
    if (!ProcessGamesCount(doc.select("games/count"))) return;
    ProcessGames(doc.select("games/game"));
}

bool VorelServerAds::ProcessGamesCount(const std::vector<XmlNode>& nodes) {
    for (const XmlNode& node : nodes) {
        std::string error;
        auto id = node.attributeInt16("id", &error);
        if (!id) {
            logError(kErrorText + error);
            return false;
        }
        countAds = *id;
    }
    return true;
}

bool VorelServerAds::ProcessGames(const std::vector<XmlNode>& nodes) {
    const std::string bundle = bundleIdentifier();
    const std::size_t limit = promoTextLimit(world());
    for (const XmlNode& node : nodes) {
        // Moves once per node, not once per feed, and stays at countAds. It relies on pickGame
        // starting at 0: with countAds 3, games 1, 2, 3 in that order each meet their position,
        // while 2, 1, 3 match only at the last.
        if (pickGame < countAds) pickGame += 1;
        logLine("id : " + std::to_string(static_cast<long long>(pickGame)));
        std::string error;
        auto id = node.attributeInt16("id", &error);
        if (!id) {
            logError(kErrorText + error);
            return false;
        }
        if (*id != pickGame) continue;
        const XmlNode bundleId = node.child("bundleId");
        if (!bundleId.valid()) {
            logError(std::string(kErrorText) + "<game> has no <bundleId>");
            return false;
        }
        // A name is bounded where it is read, as the promotion feeds' texts are.
        const std::string name = bundleId.text();
        if (boundedFeedText(name, limit).size() != name.size()) {
            logError(std::string(kErrorText) + "<game> has a <bundleId> longer than " +
                     std::to_string(limit) + " characters");
            return false;
        }
        if (!bundle.empty() && name.find(bundle) != std::string::npos) {
            logLine("Bundle Identifier matched");
            const XmlNode enabled = node.child("adsEnabled");
            if (!enabled.valid()) {
                logError(std::string(kErrorText) + "<game> has no <adsEnabled>");
                return false;
            }
            adsValue = boundedFeedText(enabled.text(), limit);
            // Only the exact text "false" turns ads off; "False" or an empty element leaves them
            // on.
            adsEnabling = adsValue != "false";
            return true;
        }
        logLine("finding next game id");
        logLine("game not found so enablind default ads true");
        // Provisional: a later entry that matches this app overrides it. If no id meets its
        // position, adsEnabling keeps the value it had.
        adsEnabling = true;
    }
    return true;
}

namespace {
constexpr const char* kSetItself = "set from the server's feed, not by level data";
} // namespace

void VorelServerAds::bind(ClassBuilder<VorelServerAds>& c) {
    // The one field here that level data may set; its value stands if the fetch fails.
    c.field("adsEnabling", &VorelServerAds::adsEnabling);
    readOnlyField(c, "adsValue", &VorelServerAds::adsValue, kSetItself);
    readOnlyField(c, "countAds", &VorelServerAds::countAds, kSetItself);
    readOnlyField(c, "pickGame", &VorelServerAds::pickGame, kSetItself);
    readOnlyField(c, "fetched", &VorelServerAds::fetched, kSetItself);
}

} // namespace candy
