#include "PromoServer.hpp"

#include "adkit/CrossPromo.hpp"
#include "adkit/PromoIcon2.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/ui/CanvasGroup.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::PromoServer;

namespace {

constexpr const char* kFeed = "vw_android_icon2.xml";

// The icon as a menu lays it out: a canvas group, the icon and its raw image on one node.
struct Icon {
    CanvasGroup* group = nullptr;
    PromoIcon2* icon = nullptr;
    RawImage* image = nullptr;

    bool hidden() const { return group->alpha == 0 && !group->blocksRaycasts; }
    bool showing() const { return group->alpha == 1 && group->blocksRaycasts; }
    Color shownColour() const {
        const Texture* t = image->texture.get();
        return t ? t->getPixel(1, 1) : Color::clear();
    }
};

Icon buildIcon(World& world, const std::string& name = "PromoIcon") {
    Icon i;
    Node* node = world.createNode(name);
    i.group = node->addComponent<CanvasGroup>();
    i.image = node->addComponent<RawImage>();
    auto& registry = ClassRegistry::instance();
    i.icon = static_cast<PromoIcon2*>(registry.addComponent(*node, *registry.find("PromoIcon2")));
    i.icon->promoImage = i.image;
    return i;
}

} // namespace

// After the first game's picture, three presses show the games with ids 2, 3 and 1; each press
// hides the icon at once and asks the grown-ups' gate for the game's page.
TEST(PromoIcon2, PressesMoveOnThroughTheRotation) {
    PromoServer s;
    s.threeGames(kFeed, false);
    Icon i = buildIcon(s.w.world());
    s.w.frames(1);
    EXPECT_TRUE(i.hidden()); // nothing until the picture is in
    s.settle();
    EXPECT_TRUE(i.showing());
    EXPECT_EQ(i.shownColour(), PromoServer::kRed);
    EXPECT_EQ(i.icon->promoText, "Red Game");

    const Color after[] = {PromoServer::kGreen, PromoServer::kBlue, PromoServer::kRed};
    for (const Color& colour : after) {
        const std::string link = i.icon->link;
        i.icon->goPromoGame();
        EXPECT_TRUE(i.hidden());
        EXPECT_EQ(s.w->service<ParentalGate>().pendingURL(), link);
        s.w->service<ParentalGate>().close();
        s.settle();
        EXPECT_TRUE(i.showing());
        EXPECT_EQ(i.shownColour(), colour);
    }
    EXPECT_TRUE(s.w->service<Platform>().app().openedURLs().empty());
    EXPECT_EQ(s.lines("starting thumb setting : "),
              (std::vector<std::string>{"starting thumb setting : " + s.url("/pictures/red.png"),
                                        "starting thumb setting : " + s.url("/pictures/green.png"),
                                        "starting thumb setting : " + s.url("/pictures/blue.png"),
                                        "starting thumb setting : " + s.url("/pictures/red.png")}));
}

// Two icons of the run share one rotation, and an entry for this very app is skipped by an
// immediate refetch: the icons show the first and the third game.
TEST(PromoIcon2, IconsShareTheRotationAndSkipThisApp) {
    PromoServer s;
    s.threeGames(kFeed, true);
    Icon a = buildIcon(s.w.world(), "A");
    Icon b = buildIcon(s.w.world(), "B");
    s.settle();
    // Which icon's feed comes in first is up to the network; between them they show the other two.
    const Color shown[] = {a.shownColour(), b.shownColour()};
    EXPECT_TRUE((shown[0] == PromoServer::kRed && shown[1] == PromoServer::kBlue) ||
                (shown[0] == PromoServer::kBlue && shown[1] == PromoServer::kRed));
    EXPECT_EQ(s.lines("vorel icon name matched").size(), 1u);
    EXPECT_EQ(s.requests("/pictures/green.png"), 0);
    EXPECT_EQ(a.icon->rotation(s.w.world()).pickGame, 3);
}

TEST(PromoIcon2, ReadsTheIconFeedOfItsPlatform) {
    struct Case {
        std::string platform, file;
    } cases[] = {{"Android", "vw_android_icon2.xml"},
                 {"IPhonePlayer", "vw_ios_icon2.xml"},
                 {"WindowsPlayer", "vw_android_icon2.xml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        PromoServer s({{"app.platform", c.platform}});
        s.threeGames(c.file, false);
        Icon i = buildIcon(s.w.world());
        s.settle();
        EXPECT_EQ(s.requests("/vorelworksads/" + c.file), 1);
        EXPECT_TRUE(i.showing());
    }
}

// A feed or picture that cannot be had leaves the icon invisible and untouchable, with the
// reason in the log.
TEST(PromoIcon2, FailuresLeaveTheIconInvisible) {
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(candy::test::LoopbackServer::closedPort());
    struct Case {
        std::string name, feed, error;
    } cases[] = {
        {"no server", "", "Vorel icon ERROR: Failed to connect"},
        {"not a document", "<games><game id=\"1\">", "Vorel icon ERROR: "},
        {"a game id with decimals", "<games><count id=\"1\"/><game id=\"1.5\"/></games>",
         "Vorel icon ERROR: "},
        {"picked game without its caption",
         "<games><count id=\"1\"/><game id=\"1\"><thumbURL>x</thumbURL><Link>y</Link></game></games>",
         "Vorel icon ERROR: <game id=\"1\"> has no <promoText>"},
        {"a picture that is not there",
         "<games><count id=\"1\"/><game id=\"1\"><promoText>x</promoText><thumbURL>PICTURE</thumbURL>"
         "<Link>market://details?id=com.other.x</Link></game></games>",
         "/missing.png: server answered 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PromoServer s(c.name == "no server"
                          ? std::vector<std::pair<std::string, nlohmann::json>>{{"promo.host", closed}}
                          : std::vector<std::pair<std::string, nlohmann::json>>{});
        std::string feed = c.feed;
        if (auto at = feed.find("PICTURE"); at != std::string::npos)
            feed.replace(at, 7, s.url("/missing.png"));
        s.feedText(kFeed, feed);
        Icon i = buildIcon(s.w.world());
        s.settle();
        EXPECT_TRUE(i.hidden());
        EXPECT_EQ(i.image->texture.get(), nullptr);
        bool logged = false;
        for (const auto& e : s.w.log().entries())
            logged = logged || (e.level == LogLevel::Error && e.text.find(c.error) != std::string::npos);
        EXPECT_TRUE(logged) << c.error;
    }
}

// Level data may choose the overlay's feed but not the icon's, nor either reader's state.
TEST(PromoIcon2, SceneFilesSetTheOverlaysFeedButNotTheIconsNorTheirState) {
    struct Case {
        std::string component, error; // "" when the scene builds
    } cases[] = {
        {R"({"class": "CrossPromo", "fields": {"crossPromoXMLUrlAndroid": "our_feed.xml"}})", ""},
        {R"({"class": "PromoIcon2", "fields": {"crossPromoXMLUrlAndroid": "our_feed.xml"}})",
         "crossPromoXMLUrlAndroid: set from the promotion feed"},
        {R"({"class": "CrossPromo", "fields": {"link": "https://example.com"}})",
         "link: set from the promotion feed"},
        {R"({"class": "PromoIcon2", "fields": {"countAds": 9}})", "countAds: set from the promotion feed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        candy::test::TestWorld w;
        SceneBuilder builder(w.world(), "menu.json", "");
        const bool built = builder.prepare(nlohmann::json::parse(
                               R"({"nodes": [{"name": "N", "components": [)" + c.component + "]}]}")) &&
                           builder.buildAll() && !builder.failed();
        EXPECT_EQ(built, c.error.empty()) << builder.error();
        EXPECT_NE(builder.error().find(c.error), std::string::npos) << builder.error();
        if (built) {
            BuiltScene scene = builder.take();
            EXPECT_EQ(scene.roots[0]->getComponent<CrossPromo>()->crossPromoXMLUrlAndroid, "our_feed.xml");
        }
    }
}
