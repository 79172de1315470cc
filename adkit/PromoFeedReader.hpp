#pragma once
// What the promotion readers (the cross-promotion overlay and icon) share: the addresses of their
// feed by platform, the entry they picked, the rotation of their class, and the reading of a
// fetched feed with their own log texts.

#include "adkit/PromoRotation.hpp"
#include "adkit/ReadOnlyField.hpp"

#include <functional>
#include <memory>
#include <string>

namespace candy {

struct HttpFetch;
struct HttpBudget;
class World;

class PromoFeedReader {
  public:
    std::string crossPromoXMLUrlIOS, crossPromoXMLUrlWeb, crossPromoXMLUrlAndroid;
    std::string promoText, thumbURL, link; // the picked entry

    struct Texts {
        const char* reader; // the class, whose readers share a rotation
        const char* error;  // before every fault ("Vorel icon ERROR: ")
        const char* match;  // when the pick is this app ("vorel icon name matched")
    };

    // The rotation shared by every reader of this class in the world.
    PromoRotation& rotation(World& world) const;

  protected:
    PromoFeedReader(Texts texts, std::string android, std::string ios, std::string web);

    // Starts fetching the feed of the running platform from the promotion server.
    std::shared_ptr<HttpFetch> fetchFeed(World& world) const;
    // Starts downloading the picked entry's picture (thumbURL). The pictures that one reading of
    // the feed starts share the byte budget promo.passPictureKB.
    std::shared_ptr<HttpFetch> fetchThumb(World& world) const;
    // A fetch that ended: its error logged, or the feed read and its entry picked; every entry
    // picked is put into promoText, thumbURL and link and then handed to onPicked.
    PromoPass readFetchedFeed(World& world, const HttpFetch& fetch, const std::function<void()>& onPicked);

    // The shared fields for play scripts and, when `designerSetAddresses`, level data.
    template <class C> static void bindReader(ClassBuilder<C>& c, bool designerSetAddresses);

  private:
    Texts texts_;
    std::shared_ptr<HttpBudget> passBudget_; // of the last feed read
};

template <class C> void PromoFeedReader::bindReader(ClassBuilder<C>& c, bool designerSetAddresses) {
    constexpr const char* kSetItself = "set from the promotion feed, not by level data";
    const std::pair<const char*, std::string PromoFeedReader::*> addresses[] = {
        {"crossPromoXMLUrlIOS", &PromoFeedReader::crossPromoXMLUrlIOS},
        {"crossPromoXMLUrlWeb", &PromoFeedReader::crossPromoXMLUrlWeb},
        {"crossPromoXMLUrlAndroid", &PromoFeedReader::crossPromoXMLUrlAndroid}};
    for (auto [name, member] : addresses) {
        if (designerSetAddresses)
            c.field(name, member);
        else
            readOnlyField<C, std::string>(
                c, name, [member = member](const C& s) { return s.*member; }, kSetItself);
    }
    readOnlyField<C, int>(
        c, "countAds", [](const C& s) { return s.rotation(s.world()).countAds; }, kSetItself);
    readOnlyField<C, double>(
        c, "pickGame", [](const C& s) { return s.rotation(s.world()).pickGame; }, kSetItself);
    readOnlyField<C, std::string>(
        c, "promoText", [](const C& s) { return s.promoText; }, kSetItself);
    readOnlyField<C, std::string>(
        c, "thumbURL", [](const C& s) { return s.thumbURL; }, kSetItself);
    readOnlyField<C, std::string>(
        c, "link", [](const C& s) { return s.link; }, kSetItself);
}

} // namespace candy
