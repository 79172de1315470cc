#include "PromoServer.hpp"

#include "FacadeFixture.hpp"
#include "adkit/CrossPromo.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/CanvasGroup.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::PromoGame;
using candy::test::PromoServer;

namespace {

constexpr const char* kFeed = "vw_android_interstitial.xml";
constexpr Color kRed = PromoServer::kRed, kBlue = PromoServer::kBlue;

// The overlay as its template lays it out: a canvas, the node with the canvas group and the
// overlay, and under it the caption and the picture found by their names.
struct Overlay {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    CrossPromo* promo = nullptr;
    Text* title = nullptr;
    RawImage* image = nullptr;

    bool hidden() const { return group->alpha == 0 && !canvas->enabled(); }
    bool showing() const { return group->alpha == 1 && canvas->enabled(); }
    // The colour of the picture on show (inside its marked corners).
    Color shownColour() const {
        const Texture* t = image->texture.get();
        return t ? t->getPixel(1, 1) : Color::clear();
    }
};

Overlay buildOverlay(World& world, Node* parent) {
    Overlay o;
    Node* root = world.createNode("VorelCrossPromo", parent);
    o.canvas = root->addComponent<Canvas>();
    Node* node = world.createNode("CrossPromo", root);
    o.group = node->addComponent<CanvasGroup>();
    auto& registry = ClassRegistry::instance();
    o.promo = static_cast<CrossPromo*>(registry.addComponent(*node, *registry.find("CrossPromo")));
    o.title = world.createNode("_t8t_title", node)->addComponent<Text>();
    o.image = world.createNode("_promo512", node)->addComponent<RawImage>();
    return o;
}

// Three other games, the second of them this very app.
struct Rotation : PromoServer {
    Rotation() { threeGames(kFeed, true); }
};

} // namespace

TEST(CrossPromo, ShowsTheRotationAndSkipsThisAppWithAnImmediateRefetch) {
    Rotation s;
    Overlay o = buildOverlay(s.w.world(), nullptr);
    EXPECT_TRUE(o.promo->isActiveAndEnabled());
    s.settle();
    EXPECT_TRUE(o.hidden());
    struct Step {
        std::string title;
        Color colour;
    } steps[] = {{"Red Game", kRed}, {"Blue Game", kBlue}, {"Red Game", kRed}, {"Blue Game", kBlue}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        o.promo->showVorelAds();
        EXPECT_TRUE(o.showing());
        EXPECT_EQ(o.title->text, step.title);
        EXPECT_EQ(o.shownColour(), step.colour);
        o.promo->closePromoGame();
        EXPECT_TRUE(o.hidden()); // at once, before the feed comes again
        s.settle();
    }
    // Each pass on the second game logged the match and fetched again; its picture never came.
    EXPECT_EQ(s.lines("name matched intersitial").size(), 2u);
    EXPECT_EQ(s.requests("/pictures/green.png"), 0);
    EXPECT_EQ(s.requests("/vorelworksads/vw_android_interstitial.xml"), 7);
    EXPECT_EQ(s.w->service<AdClient>().state().fullscreenShows, 4);
}

TEST(CrossPromo, ShowRequestsBeforeTheFeedOrThePictureShowNothing) {
    Rotation s;
    // The picture of the first game comes from a server that sends a byte now and then.
    s.feed(kFeed, "3", {{"1", "Slow Game", "/slow", "market://details?id=com.other.slow"}});
    Overlay o = buildOverlay(s.w.world(), nullptr);
    s.w.frames(1);
    o.promo->showVorelAds(); // no feed yet: nothing, not even a line
    EXPECT_TRUE(s.lines("no ads available").empty());
    candy::test::stepUntil(s.w, [&] { return o.promo->network; });
    ASSERT_TRUE(o.promo->network);
    ASSERT_FALSE(o.promo->www->isDone);
    o.promo->showVorelAds();
    EXPECT_EQ(s.lines("no ads available").size(), 1u);
    EXPECT_TRUE(o.hidden());
    EXPECT_EQ(o.title->text, "Slow Game"); // set as the download began
    EXPECT_EQ(s.w->service<AdClient>().state().fullscreenShows, 0);

    // The download fails in the end; the overlay then shows the failed picture, as a device does.
    s.settle();
    ASSERT_NE(o.promo->www->error, "");
    o.promo->showVorelAds();
    EXPECT_TRUE(o.showing());
    EXPECT_EQ(o.image->texture.get(), o.promo->www->texture.get());
}

// Above every other canvas, whichever the scene lists first; the overlay's canvas meets itself
// too and so ends one higher still.
TEST(CrossPromo, TheFeedRoutineBringsTheOverlayAboveEveryCanvas) {
    for (bool othersFirst : {true, false}) {
        SCOPED_TRACE(othersFirst);
        Rotation s;
        auto others = [&] {
            for (int order : {10, 5}) {
                Node* n = s.w.node("Canvas" + std::to_string(order));
                n->addComponent<Canvas>()->sortingOrder = order;
            }
        };
        if (othersFirst) others();
        Overlay o = buildOverlay(s.w.world(), nullptr);
        if (!othersFirst) others();
        s.w.frames(1);
        EXPECT_GT(o.canvas->sortingOrder, 10);
        EXPECT_EQ(o.canvas->sortingOrder, othersFirst ? 12 : 11);
    }
}

TEST(CrossPromo, ACountOfZeroKeepsTheRotationOnTheFirstGame) {
    PromoServer s;
    s.picture("/pictures/red.png", kRed);
    s.picture("/pictures/blue.png", kBlue);
    s.feed(kFeed, "0",
           {{"1", "Red Game", "/pictures/red.png", "market://details?id=com.other.red"},
            {"2", "Blue Game", "/pictures/blue.png", "market://details?id=com.other.blue"}});
    Overlay o = buildOverlay(s.w.world(), nullptr);
    for (int i = 0; i < 3; ++i) {
        s.settle();
        o.promo->showVorelAds();
        EXPECT_EQ(o.title->text, "Red Game");
        EXPECT_EQ(o.promo->rotation(s.w.world()).pickGame, 1);
        o.promo->closePromoGame();
    }
}

// A faulty feed stops the pass where the fault is: the overlay keeps what it had and shows
// nothing, and the error names what was wrong.
TEST(CrossPromo, FaultyFeedsAreLoggedAndShowNothing) {
    const std::string red = "market://details?id=com.other.red";
    struct Case {
        std::string name, feed, error;
    } cases[] = {
        {"not a document", "<games><count id=\"3\"", ""},
        {"count not a number", "<games><count id=\"three\"/></games>", ""},
        {"count past 16 bits", "<games><count id=\"40000\"/></games>", ""},
        {"game without an id", "<games><count id=\"1\"/><game><promoText>x</promoText></game></games>", ""},
        {"picked game without its picture",
         "<games><count id=\"1\"/><game id=\"1\"><promoText>x</promoText><Link>" + red +
             "</Link></game></games>",
         "<game id=\"1\"> has no <thumbURL>"},
        {"picked game without its link",
         "<games><count id=\"1\"/><game id=\"1\"><promoText>x</promoText><thumbURL>http://127.0.0.1:1/x.png"
         "</thumbURL></game></games>",
         "has no <Link>"},
        {"an empty reply", "", "No document element"},
        {"no server", "", "Couldn't connect"},
    };
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(candy::test::LoopbackServer::closedPort());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PromoServer s(c.name == "no server"
                          ? std::vector<std::pair<std::string, nlohmann::json>>{{"promo.host", closed}}
                          : std::vector<std::pair<std::string, nlohmann::json>>{});
        s.feedText(kFeed, c.feed);
        Overlay o = buildOverlay(s.w.world(), nullptr);
        s.settle();
        const auto errors = s.lines("Vorel Interstitial ERROR: ");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_FALSE(o.promo->network);
        o.promo->showVorelAds();
        EXPECT_TRUE(o.hidden());
        EXPECT_TRUE(s.lines("no ads available").empty());
    }
}

TEST(CrossPromo, AFeedOfOnlyThisAppStopsAfterOneTurn) {
    PromoServer s;
    s.feed(kFeed, "2",
           {{"1", "This Game", "/pictures/self.png", PromoServer::kThisApp},
            {"2", "This Game", "/pictures/self.png", PromoServer::kThisApp}});
    Overlay o = buildOverlay(s.w.world(), nullptr);
    s.settle();
    EXPECT_EQ(s.requests("/vorelworksads/vw_android_interstitial.xml"), 2);
    EXPECT_EQ(s.lines("promotion list holds only this app; no more fetches").size(), 1u);
    o.promo->showVorelAds();
    EXPECT_EQ(s.lines("no ads available").size(), 1u);
    EXPECT_TRUE(o.hidden());
}

// Following the promotion goes through the grown-ups' gate, never straight to the address; the
// overlay closes and moves on to the next game.
TEST(CrossPromo, FollowingThePromotionAsksTheParentalGate) {
    Rotation s;
    Overlay o = buildOverlay(s.w.world(), nullptr);
    s.settle();
    o.promo->showVorelAds();
    o.promo->goPromoGame();
    EXPECT_EQ(s.w->service<ParentalGate>().pendingURL(), "market://details?id=com.other.red");
    EXPECT_TRUE(s.w->service<Platform>().app().openedURLs().empty());
    EXPECT_TRUE(o.hidden());
    s.settle();
    o.promo->showVorelAds();
    EXPECT_EQ(o.title->text, "Blue Game");
}

// The overlay counts among the full-screen ads, and none comes sooner after the last one closed
// than the network's cap allows: the overlay's own close starts the cap for the network too.
TEST(CrossPromo, CountsAsAFullScreenAdAndKeepsToTheFrequencyCap) {
    Rotation s;
    s.w->service<Platform>().settings().set("ads.minSecondsBetweenFullscreen",
                                            600.0); // far longer than any fetch, in frames
    AdClient& ads = s.w->service<AdClient>();
    ads.configure(adClientConfig(s.w->service<Platform>().settings()));
    Overlay o = buildOverlay(s.w.world(), nullptr);
    s.settle();
    o.promo->showVorelAds();
    o.promo->showVorelAds(); // already on screen: one show
    EXPECT_EQ(ads.state().fullscreenShows, 1);
    o.promo->closePromoGame();
    EXPECT_TRUE(ads.fullscreenCapped());
    s.settle();
    o.promo->showVorelAds();
    EXPECT_TRUE(o.hidden());
    EXPECT_EQ(s.lines("no ads available").size(), 1u);
    s.w.seconds(600);
    EXPECT_FALSE(ads.fullscreenCapped());
    o.promo->showVorelAds();
    EXPECT_TRUE(o.showing());
    EXPECT_EQ(ads.state().fullscreenShows, 2);
}

// The facade copies the overlay's template under itself, and a sequence's VORELINTERSTITIAL
// shows the copy once its picture is in.
TEST(CrossPromo, TheFacadeShowsItsCopyOfTheOverlayTemplate) {
    Rotation s;
    Overlay tpl = buildOverlay(s.w.world(), s.w->templateRoot());
    Node* n = s.w.node("Ads");
    n->setActive(false);
    auto& registry = ClassRegistry::instance();
    auto* sdk = static_cast<VorelSdk*>(registry.addComponent(*n, *registry.find("VorelSdk")));
    candy::test::setGoogleUnits(*sdk);
    sdk->VorelCrossPromo = &tpl.canvas->node();
    sdk->adSequences = {
        candy::test::sequence({AdNetwork::VORELINTERSTITIAL}, AdNetwork::EMPTY, AdNetwork::EMPTY, false)};
    n->setActive(true);
    ASSERT_TRUE(sdk->crossPromo);
    auto* copy = static_cast<CrossPromo*>(sdk->crossPromo.get());
    EXPECT_NE(copy, tpl.promo);
    s.settle();
    sdk->ShowSequence(0);
    Node* title = s.w->find("_t8t_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<Text>()->text, "Red Game");
    EXPECT_TRUE(copy->isShown());
    EXPECT_EQ(s.w->service<AdClient>().state().fullscreenShows, 1);
    EXPECT_EQ(tpl.promo->www, nullptr); // the template itself never runs
}

// Like an ad, the overlay covers the game, whose time stands still behind it; its close gives
// the game back the time scale it had (unless the game set another meanwhile).
TEST(CrossPromo, GameTimeStandsStillWhileItShows) {
    struct Case {
        float before, setWhileShown, after;
    } cases[] = {{1, -1, 1}, {0.5f, -1, 0.5f}, {1, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Rotation s;
        Overlay o = buildOverlay(s.w.world(), nullptr);
        s.settle();
        Clock& clock = s.w->clock();
        clock.timeScale = c.before;
        o.promo->showVorelAds();
        const double shownAt = clock.time;
        s.w.frames(60);
        EXPECT_EQ(clock.time, shownAt);
        if (c.setWhileShown >= 0) clock.timeScale = c.setWhileShown;
        o.promo->closePromoGame();
        EXPECT_EQ(clock.timeScale, c.after);
    }
}
