/*
 * Picks a game out of a promotion feed and tells the caller through PromoPass what to do next.
 * Text enters at readPromoFeed, which parses it, takes the count, then lets processPromoGames
 * advance the rotation and hand a matching entry to the callback. Position and run of self picks
 * outlive the pass; fetching again is left to the caller.
 */
#include "adkit/PromoRotation.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"

#include <algorithm>

namespace candy {

// With no count node the earlier countAds stays, 3 on a fresh rotation.
bool processPromoCount(PromoRotation& rotation, const std::vector<XmlNode>& nodes,
                       const PromoReaderTexts& texts, Log& log) {
    for (const XmlNode& node : nodes) {
        std::string error;
        auto id = node.attributeInt16("id", &error);
        if (!id) {
            log.error(texts.errorText + error);
            return false;
        }
        rotation.countAds = *id;
    }
    return true;
}

PromoPass processPromoGames(PromoRotation& rotation, const std::vector<XmlNode>& nodes,
                            const PromoReaderTexts& texts, Log& log,
                            const std::function<void(const PromoEntry&)>& onPick) {
    // The step comes before the nodes are read, so a pass ending in a fault or a self pick still
    // uses up its position. With countAds 3 a fresh rotation goes 1, 2, 3, 1; a position of 5 left
    // by a longer feed returns to 1.
    if (rotation.pickGame < rotation.countAds)
        rotation.pickGame += 1;
    else
        rotation.pickGame = 1;
    for (const XmlNode& node : nodes) {
        std::string error;
        auto id = node.attributeInt16("id", &error);
        if (!id) {
            log.error(texts.errorText + error);
            return PromoPass::Fault;
        }
        if (*id != rotation.pickGame) continue;
        PromoEntry entry;
        for (auto [name, field] : {std::pair{"promoText", &entry.promoText},
                                   std::pair{"thumbURL", &entry.thumbURL}, std::pair{"Link", &entry.link}}) {
            const XmlNode child = node.child(name);
            if (!child.valid()) {
                log.error(texts.errorText + "<game id=\"" + std::to_string(*id) + "\"> has no <" + name +
                          ">");
                return PromoPass::Fault;
            }
            *field = child.text();
        }
        // An empty identifier would be found in every link and make each game pass for this app,
        // hence the first test.
        if (!texts.bundleIdentifier.empty() && entry.link.find(texts.bundleIdentifier) != std::string::npos) {
            log.line(texts.matchText);
            // A whole turn is every position once (position 1 alone when the count is below 1).
            if (++rotation.selfPicksInARow >= std::max(rotation.countAds, 1)) {
                // Cleared so that a later fetch gets a full turn again.
                rotation.selfPicksInARow = 0;
                log.line("promotion list holds only this app; no more fetches");
                return PromoPass::GaveUp;
            }
            return PromoPass::FetchAgain;
        }
        if (onPick) onPick(entry);
    }
    rotation.selfPicksInARow = 0;
    return PromoPass::Picked;
}

PromoPass readPromoFeed(PromoRotation& rotation, const std::string& text, const PromoReaderTexts& texts,
                        Log& log, const std::function<void(const PromoEntry&)>& onPick) {
    XmlDocument doc;
    std::string error;
    if (!doc.load(text, &error)) {
        log.error(texts.errorText + error);
        return PromoPass::Fault;
    }
    // The count comes first because the wrap in the pick depends on it.
    if (!processPromoCount(rotation, doc.select("games/count"), texts, log)) return PromoPass::Fault;
    return processPromoGames(rotation, doc.select("games/game"), texts, log, onPick);
}

std::string promoFeedAddress(World& world, const std::string& android, const std::string& ios,
                             const std::string& web) {
    Platform& platform = world.service<Platform>();
    const std::string name = platform.app().platformName();
    const std::string& file = name == "Android"                         ? android
                              : name == "IPhonePlayer" || name == "iOS" ? ios
                                                                        : web;
    std::string host = platform.settings().getString("promo.host");
    // Trailing slashes go so that the join below adds exactly one; the empty test keeps back() off
    // an empty string.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + "/vorelworksads/" + file;
}

} // namespace candy
