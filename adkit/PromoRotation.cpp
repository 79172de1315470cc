/*
 * Parses a promotion feed and picks the game a reader shows next. readPromoFeed takes the
 * rotation's length from the count nodes, then processPromoGames moves on one position and hands
 * matching entries to the callback. Position, length and self-pick counter live in the
 * PromoRotation passed in, so successive passes must share one object.
 */
#include "adkit/PromoRotation.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"

#include <algorithm>

namespace candy {

double PromoRotation::refetchPause() const {
    if (selfPicksInARow <= 1) return 0;
    // The shift is capped at 6, so it cannot overflow, and its 64 is cut to 60 seconds. Two self
    // picks give 1 << 0 = 1 second, three give 2.
    return std::min(60.0, static_cast<double>(1 << std::min(selfPicksInARow - 2, 6)));
}

std::string boundedFeedText(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    // Continuation bytes (10xxxxxx) are not counted, so the cut falls before the first byte of
    // character maxChars + 1: "abcd" with a limit of 2 becomes "ab" and the ellipsis.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > maxChars)
            return text.substr(0, i) + "\xE2\x80\xA6";
    return text;
}

std::size_t promoTextLimit(World& world) {
    // At least 1, as a negative setting cast to size_t would become a huge limit.
    return static_cast<std::size_t>(
        std::max(1, world.service<Platform>().settings().getInt("promo.maxTextChars")));
}

bool processPromoCount(PromoRotation& rotation, const std::vector<XmlNode>& nodes,
                       const PromoReaderTexts& texts, Log& log) {
    // Without a count node the old countAds stays; counts read before a faulty one stay too.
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
    // The position moves before any entry is read, so a pass that ends in a fault below has used
    // it up. With countAds 3 it runs 1, 2, 3, 1; a count that shrank below the position also leads
    // back to 1.
    if (rotation.pickGame < rotation.countAds)
        rotation.pickGame += 1;
    else
        rotation.pickGame = 1;
    std::vector<std::string> pictures; // the different addresses handed on in this pass
    bool toldTooMany = false;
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
            if (field == &entry.promoText) {
                *field = boundedFeedText(*field, texts.maxTextChars);
            } else if (boundedFeedText(*field, texts.maxTextChars).size() != field->size()) {
                log.error(texts.errorText + "<game id=\"" + std::to_string(*id) + "\"> has a <" + name +
                          "> longer than " + std::to_string(texts.maxTextChars) + " characters");
                return PromoPass::Fault;
            }
        }
        // An empty identifier would be found in every link, making each entry a self pick. Entries
        // handed on earlier in this pass stay handed on.
        if (!texts.bundleIdentifier.empty() && entry.link.find(texts.bundleIdentifier) != std::string::npos) {
            log.line(texts.matchText);
            // A whole turn is every position once (position 1 alone when the count is below 1),
            // and never more fetches than the kit's own bound.
            const int turn = std::min(std::max(rotation.countAds, 1), PromoRotation::kMaxSelfPicks);
            // With countAds 3 the third self pick in a row gives up, with 10 the fourth. The
            // counter returns to zero so that a later fetch gets a full turn.
            if (++rotation.selfPicksInARow >= turn) {
                rotation.selfPicksInARow = 0;
                log.line("promotion list holds only this app; no more fetches");
                return PromoPass::GaveUp;
            }
            return PromoPass::FetchAgain;
        }
        // A repeated address takes no further slot, so its entries are handed on even after the
        // limit is reached.
        if (std::find(pictures.begin(), pictures.end(), entry.thumbURL) == pictures.end()) {
            if (pictures.size() >= PromoRotation::kMaxPicturesPerPass) {
                if (!toldTooMany)
                    log.line("promotion feed names too many pictures at one position; skipped the rest");
                toldTooMany = true;
                continue;
            }
            pictures.push_back(entry.thumbURL);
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
    // The count comes first because the pick wraps at it. A faulty document or count returns
    // before the position has moved.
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
    // Trailing slashes go because the path below brings its own.
    std::string host = platform.settings().getString("promo.host");
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + "/vorelworksads/" + file;
}

} // namespace candy
