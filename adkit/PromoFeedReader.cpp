/*
 * Turns a fetched promotion feed into a picked entry for the readers that derive from it. A reader
 * calls fetchFeed, waits for it to end, then passes it to readFetchedFeed, which fills the entry
 * fields and calls back; the callback may then start fetchThumb. The rotation is shared through
 * the world by reader name, while the entry and byte budget belong to each reader.
 */
#include "adkit/PromoFeedReader.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Http.hpp"
#include "engine/platform/Platform.hpp"

#include <algorithm>

namespace candy {

// The arguments come as Android, iOS, web, unlike the order of the fields. All three are strings,
// so the compiler would not notice a swap.
PromoFeedReader::PromoFeedReader(Texts texts, std::string android, std::string ios, std::string web)
    : crossPromoXMLUrlIOS(std::move(ios)), crossPromoXMLUrlWeb(std::move(web)),
      crossPromoXMLUrlAndroid(std::move(android)), texts_(texts) {}

PromoRotation& PromoFeedReader::rotation(World& world) const {
    return world.service<PromoRotations>().of(texts_.reader);
}

std::shared_ptr<HttpFetch> PromoFeedReader::fetchFeed(World& world) const {
    return world.service<Http>().fetchText(
        promoFeedAddress(world, crossPromoXMLUrlAndroid, crossPromoXMLUrlIOS, crossPromoXMLUrlWeb));
}

std::shared_ptr<HttpFetch> PromoFeedReader::fetchThumb(World& world) const {
    // passBudget_ is null until readFetchedFeed has got past its error check, so this belongs in
    // or after onPicked.
    return world.service<Http>().fetchPicture(thumbURL, passBudget_);
}

PromoPass PromoFeedReader::readFetchedFeed(World& world, const HttpFetch& fetch,
                                           const std::function<void()>& onPicked) {
    if (!fetch.error.empty()) {
        world.log().error(texts_.error + fetch.error);
        return PromoPass::Fault;
    }
    const Settings& settings = world.service<Platform>().settings();
    // Each reading gets a fresh budget, so earlier passes do not use it up. A setting of 200 gives
    // 204800 bytes; zero or a negative number is raised to 1, giving 1024, before the cast to an
    // unsigned type.
    passBudget_ = std::make_shared<HttpBudget>(
        static_cast<std::size_t>(std::max(1, settings.getInt("promo.passPictureKB"))) * 1024);
    const PromoReaderTexts texts{texts_.error, texts_.match,
                                 world.service<Platform>().app().bundleIdentifier(), promoTextLimit(world)};
    // The fields are filled before onPicked runs, because the callback reads them, for instance
    // thumbURL through fetchThumb.
    return readPromoFeed(rotation(world), fetch.body, texts, world.log(), [&](const PromoEntry& entry) {
        promoText = entry.promoText;
        thumbURL = entry.thumbURL;
        link = entry.link;
        onPicked();
    });
}

} // namespace candy
