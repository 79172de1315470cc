#include "adkit/CrossPromo.hpp"

#include "engine/ads/AdClient.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Http.hpp"
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <climits>

namespace candy {

namespace {
constexpr const char* kErrorText = "Vorel Interstitial ERROR: ";
constexpr const char* kMatchText = "name matched intersitial";
constexpr const char* kNotReady = "no ads available";
constexpr const char* kSetItself = "set from the promotion feed, not by level data";
} // namespace

// The same feed name is given for all three platforms; level data can replace each one, because
// bind passes true to bindReader.
CrossPromo::CrossPromo()
    : PromoFeedReader({"CrossPromo", kErrorText, kMatchText}, "vw_android_interstitial.xml",
                      "vw_android_interstitial.xml", "vw_android_interstitial.xml") {}

void CrossPromo::onStart() {
    startRoutine(feedRoutine());
}

void CrossPromo::requestVorelAds() {
    startRoutine(feedRoutine());
}

void CrossPromo::showVorelAds() {
    if (!network) return;
    if (!www || !www->isDone) {
        logLine(kNotReady);
        return;
    }
    AdClient& ads = world().service<AdClient>();
    // No sooner after the last full-screen ad than the network itself would fill one.
    if (!shown_ && ads.fullscreenCapped()) {
        logLine(kNotReady);
        return;
    }
    if (Canvas* canvas = thisCanv.get()) canvas->setEnabled(true);
    // The image receives a plain pointer, so shownPicture_ keeps the texture alive when a new feed
    // pass replaces www during the show.
    shownPicture_ = www->texture;
    if (RawImage* image = imgPromo512.get()) image->texture = shownPicture_.get();
    if (CanvasGroup* g = group()) g->alpha = 1;
    if (!shown_) ads.ownFullscreenShown();
    shown_ = true;
}

void CrossPromo::goPromoGame() {
    // The link goes to the gate before closing, because closing starts a feed pass whose pick
    // overwrites link.
    world().service<ParentalGate>().openAfterGate(link);
    closePromoGame();
}

void CrossPromo::closePromoGame() {
    hide();
    startRoutine(feedRoutine());
}

void CrossPromo::hide() {
    if (CanvasGroup* g = group()) g->alpha = 0;
    if (Canvas* canvas = thisCanv.get()) canvas->setEnabled(false);
    // feedRoutine also calls hide when nothing is on screen; the test keeps such calls from
    // reporting a close that had no opening.
    if (shown_) world().service<AdClient>().ownFullscreenClosed();
    shown_ = false;
    shownPicture_.reset();
}

// Above every canvas of the loaded scenes, this one included (which lifts it one more), but
// never above the grown-ups' gate: the gate's canvas is not counted, and the overlay stays under it.
void CrossPromo::bringToFront() {
    Canvas* mine = thisCanv.get();
    if (!mine) return;
    const ParentalGate& gate = world().service<ParentalGate>();
    // With this canvas at 5 and another at 7, meeting the other first gives 8 and then 9 for
    // itself; meeting itself first gives 6 and then 8. Skipping INT_MAX keeps the addition from
    // overflowing. If the gate is at 8, the final min brings either result down to 7.
    for (Canvas* other : world().findComponents<Canvas>())
        if (!gate.owns(*other) && other->sortingOrder >= mine->sortingOrder && other->sortingOrder < INT_MAX)
            mine->sortingOrder = other->sortingOrder + 1;
    mine->sortingOrder = std::min(mine->sortingOrder, gate.sortingOrder() - 1);
}

Routine CrossPromo::feedRoutine() {
    // The canvas is looked up on every pass and must be set before bringToFront and hide, which
    // both use it. Title and image are searched by node name only while their references are
    // empty, so level data wins.
    thisCanv = node().parent() ? node().parent()->getComponent<Canvas>() : nullptr;
    if (!txtTitle)
        if (Node* n = world().find("_t8t_title")) txtTitle = n->getComponent<Text>();
    if (!imgPromo512)
        if (Node* n = world().find("_promo512")) imgPromo512 = n->getComponent<RawImage>();
    bringToFront();
    hide();

    // Fetches again in a row (each pick was this app) wait longer each time.
    if (const double pause = rotation(world()).refetchPause(); pause > 0) co_await realSeconds(pause);
    auto fetch = fetchFeed(world());
    co_await untilDone(fetch);
    // Picking an entry starts setThumb as a routine of its own, so this one does not wait for the
    // picture. A fault leaves network as it was, so an earlier successful feed still counts;
    // FetchAgain starts another pass and still marks a feed as read.
    const PromoPass pass = readFetchedFeed(world(), *fetch, [this] { startRoutine(setThumb()); });
    if (pass == PromoPass::Fault) co_return;
    if (pass == PromoPass::FetchAgain) startRoutine(feedRoutine());
    network = true;
}

Routine CrossPromo::setThumb() {
    auto picture = fetchThumb(world());
    www = picture;
    if (Text* title = txtTitle.get()) title->text = promoText;
    // The picture is taken from www only when the overlay is shown.
    co_await untilDone(picture);
}

void CrossPromo::bind(ClassBuilder<CrossPromo>& c) {
    bindReader(c, true);
    c.field("txtTitle", &CrossPromo::txtTitle);
    c.field("imgPromo512", &CrossPromo::imgPromo512);
    readOnlyField(c, "network", &CrossPromo::network, kSetItself);
    readOnlyField<CrossPromo, bool>(
        c, "shown", [](const CrossPromo& s) { return s.shown_; }, kSetItself);
    readOnlyField<CrossPromo, bool>(
        c, "pictureReady", [](const CrossPromo& s) { return s.www && s.www->isDone; }, kSetItself);
    c.op("showVorelAds", &CrossPromo::showVorelAds);
    c.op("requestVorelAds", &CrossPromo::requestVorelAds);
    c.op("goPromoGame", &CrossPromo::goPromoGame);
    c.op("closePromoGame", &CrossPromo::closePromoGame);
}

} // namespace candy
