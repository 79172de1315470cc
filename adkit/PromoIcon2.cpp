#include "adkit/PromoIcon2.hpp"

#include "engine/ads/ParentalGate.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Http.hpp"
#include "engine/render/Texture.hpp"

namespace candy {

namespace {
constexpr const char* kErrorText = "Vorel icon ERROR: ";
constexpr const char* kMatchText = "vorel icon name matched";
} // namespace

PromoIcon2::PromoIcon2()
    : PromoFeedReader({"PromoIcon2", kErrorText, kMatchText}, "vw_android_icon2.xml", "vw_ios_icon2.xml",
                      "vw_android_icon2.xml") {}

void PromoIcon2::onStart() {
    startRoutine(feedRoutine());
}

void PromoIcon2::goPromoGame() {
    // Uses the current link before the new feed read can replace it.
    world().service<ParentalGate>().openAfterGate(link);
    startRoutine(feedRoutine());
}

// An invisible icon takes no touches either: a child cannot press what it cannot see.
void PromoIcon2::setShown(bool shown) {
    if (CanvasGroup* g = group()) {
        g->alpha = shown ? 1.0f : 0.0f;
        g->blocksRaycasts = shown;
        g->interactable = shown;
    }
    // Hiding also gives up the held download; setThumb stores a new one.
    if (!shown) picture_.reset();
}

Routine PromoIcon2::feedRoutine() {
    setShown(false);
    // Fetches again in a row (each pick was this app) wait longer each time.
    if (const double pause = rotation(world()).refetchPause(); pause > 0) co_await realSeconds(pause);
    auto fetch = fetchFeed(world());
    co_await untilDone(fetch);
    const PromoPass pass = readFetchedFeed(world(), *fetch, [this] {
        logLine("starting thumb setting : " + thumbURL);
        startRoutine(setThumb());
    });
    if (pass == PromoPass::FetchAgain) startRoutine(feedRoutine());
}

Routine PromoIcon2::setThumb() {
    auto picture = fetchThumb(world());
    co_await untilDone(picture);
    // A failed download never reports full progress: the icon then stays hidden.
    if (picture->progress() < 1.0) co_return;
    if (RawImage* image = promoImage.get()) image->texture = picture->texture.get();
    setShown(true);
    picture_ = picture;
}

void PromoIcon2::bind(ClassBuilder<PromoIcon2>& c) {
    c.field("promoImage", &PromoIcon2::promoImage);
    // False makes the feed addresses read-only, so level data cannot change them as it can for
    // CrossPromo.
    bindReader(c, false);
    readOnlyField<PromoIcon2, bool>(
        c, "shown", [](const PromoIcon2& s) { return s.isShown(); }, "set when the picture has arrived");
    c.op("goPromoGame", &PromoIcon2::goPromoGame);
}

} // namespace candy
