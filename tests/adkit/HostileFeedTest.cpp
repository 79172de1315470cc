// A hostile promotion server (or anyone between it and the game, the feed being plain http)
// against the overlay and its feed, frame by frame on the loopback address: however many entries,
// duplicates, pictures, self-promotions or how long a caption it sends, the downloads, the
// transfers in flight, the fetches, the caption and the log stay bounded.

#include "PromoServer.hpp"

#include "adkit/CrossPromo.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/CanvasGroup.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace candy;
using candy::test::PromoGame;
using candy::test::PromoServer;

namespace {

constexpr const char* kFeed = "vw_android_interstitial.xml";
constexpr const char* kRed = "market://details?id=com.other.red";

struct Overlay {
    Canvas* canvas = nullptr;
    CrossPromo* promo = nullptr;
    Text* title = nullptr;
};

Overlay buildOverlay(World& world) {
    Overlay o;
    Node* root = world.createNode("VorelCrossPromo");
    o.canvas = root->addComponent<Canvas>();
    Node* node = world.createNode("CrossPromo", root);
    node->addComponent<CanvasGroup>();
    auto& registry = ClassRegistry::instance();
    o.promo = static_cast<CrossPromo*>(registry.addComponent(*node, *registry.find("CrossPromo")));
    o.title = world.createNode("_t8t_title", node)->addComponent<Text>();
    world.createNode("_promo512", node)->addComponent<RawImage>();
    return o;
}

// A server whose feeds may reach the real body cap (512 KB), as the game's own fetches allow.
struct HostileServer : PromoServer {
    explicit HostileServer(std::vector<std::pair<std::string, nlohmann::json>> values = {})
        : PromoServer(std::move(values)) {
        HttpLimits limits = candy::test::loopbackLimits();
        limits.maxBodyBytes = 512 * 1024;
        limits.maxTransfers = 4;
        w->service<Http>().setLimits(limits);
    }

    // Steps until no fetch has run for a few frames, checking every frame that no more
    // transfers than the limit ever run at once.
    void settleWithinLimits() {
        Http& http = w->service<Http>();
        int quiet = 0;
        candy::test::stepUntil(w, [&] {
            mostRunning = std::max(mostRunning, http.runningCount());
            quiet = http.activeCount() == 0 ? quiet + 1 : 0;
            return quiet > 3;
        });
    }
    size_t mostRunning = 0;
};

std::string game(int id, const std::string& text, const std::string& thumb, const std::string& link) {
    return "<game id=\"" + std::to_string(id) + "\"><promoText>" + text + "</promoText><thumbURL>" + thumb +
           "</thumbURL><Link>" + link + "</Link></game>";
}

} // namespace

TEST(HostileFeed, EntriesAtOnePositionStartFewDownloadsAndTheCaptionStaysShort) {
    struct Case {
        const char* name;
        int entries;       // at position 1
        bool samePicture;  // all one address, else each its own
        size_t captionLen; // characters of each caption
        int maxPictureRequests;
    } cases[] = {
        {"1,000 duplicates of one entry", 1000, true, 8, 1},
        {"300 entries, each its own picture", 300, false, 8, PromoRotation::kMaxPicturesPerPass},
        {"a caption of 400 KB", 1, true, 400 * 1024, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer s;
        s.picture("/pictures/red.png", PromoServer::kRed);
        std::string feed = "<games><count id=\"3\"/>";
        const std::string caption(c.captionLen, 'c');
        for (int i = 0; i < c.entries; ++i) {
            const std::string path =
                c.samePicture ? "/pictures/red.png" : "/pictures/p" + std::to_string(i) + ".png";
            if (!c.samePicture) s.picture(path, PromoServer::kRed);
            feed += game(1, caption, s.url(path), kRed);
        }
        feed += "</games>";
        ASSERT_LT(feed.size(), 512u * 1024u);
        s.feedText(kFeed, feed);
        Overlay o = buildOverlay(s.w.world());
        s.settleWithinLimits();
        ASSERT_TRUE(o.promo->network);
        int pictureRequests = 0;
        for (int i = 0; i < c.entries; ++i)
            pictureRequests +=
                s.requests(c.samePicture ? "/pictures/red.png" : "/pictures/p" + std::to_string(i) + ".png");
        if (c.samePicture) pictureRequests = s.requests("/pictures/red.png");
        EXPECT_LE(pictureRequests, c.maxPictureRequests);
        EXPECT_GE(pictureRequests, 1);
        EXPECT_LE(s.mostRunning, 4u) << "never more transfers at once than the limit";
        EXPECT_LE(s.w->service<Http>().transfersStarted(),
                  static_cast<std::uint64_t>(1 + c.maxPictureRequests));
        // The caption is cut where it is read, to the setting's characters and a mark.
        EXPECT_LE(o.title->text.size(), 300u + 3u);
        EXPECT_EQ(o.title->text.substr(0, 8), caption.substr(0, 8));
        o.promo->showVorelAds();
        EXPECT_EQ(o.promo->www->error, "");
        EXPECT_EQ(o.promo->www->texture->width(), 4);
    }
}

// All the pictures that one reading of the feed names share a byte budget.
TEST(HostileFeed, ThePicturesOfOnePassShareAByteBudget) {
    HostileServer s({{"promo.passPictureKB", 8}});
    std::string feed = "<games><count id=\"3\"/>";
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/pictures/big" + std::to_string(i) + ".png";
        s.server.put(path, std::string(5000, static_cast<char>('a' + i)));
        feed += game(1, "Big", s.url(path), kRed);
    }
    s.feedText(kFeed, feed + "</games>");
    buildOverlay(s.w.world());
    s.settleWithinLimits();
    const auto over = s.lines("over the byte budget");
    EXPECT_GE(over.size(), 2u) << "8 KB hold one picture of 5 KB, not three";
    // The one that came in whole was then no picture: refused as such, not over the budget.
    EXPECT_LE(s.lines("not a picture").size(), 1u);
}

// A feed whose every position is this app, with the largest count it can claim: the kit's own
// bound stops the fetches, and each fetch after the second waits longer than the one before
// (a second, then two).
TEST(HostileFeed, AListOfOnlyThisAppStopsWithinTheKitsBoundWithGrowingPauses) {
    HostileServer s;
    std::string feed = "<games><count id=\"32767\"/>";
    for (int i = 1; i <= 200; ++i)
        feed += game(i, "This Game", s.url("/pictures/self.png"), PromoServer::kThisApp);
    s.feedText(kFeed, feed + "</games>");
    Overlay o = buildOverlay(s.w.world());
    const std::string path = std::string("/vorelworksads/") + kFeed;
    std::vector<long> requestFrames;
    long frame = 0;
    candy::test::stepUntil(s.w, [&] {
        ++frame;
        while (static_cast<int>(requestFrames.size()) < s.requests(path))
            requestFrames.push_back(frame);
        return !s.lines("promotion list holds only this app; no more fetches").empty() &&
               s.w->service<Http>().activeCount() == 0;
    });
    s.w.seconds(120); // and nothing more comes
    EXPECT_EQ(s.requests(path), PromoRotation::kMaxSelfPicks);
    ASSERT_EQ(requestFrames.size(), static_cast<size_t>(PromoRotation::kMaxSelfPicks));
    // The pauses come on top of the network's own time: a second, then two (in frames of 1/60 s).
    for (size_t i = 2; i < requestFrames.size(); ++i)
        EXPECT_GE(requestFrames[i] - requestFrames[i - 1], 60L << (i - 2)) << "fetch " << i;
    EXPECT_EQ(s.requests("/pictures/self.png"), 0);
    EXPECT_EQ(o.promo->rotation(s.w.world()).selfPicksInARow, 0);
}

// Links the feed gives: one whose scheme never opens never shows the gate; one that holds a line
// break cannot forge a log line; one longer than the bound is refused with its entry.
TEST(HostileFeed, LinksThatCanNeverOpenOrForgeLogLinesGoNowhere) {
    struct Case {
        const char* name;
        std::string link;
        bool gateShows;
        const char* logged;
    } cases[] = {
        {"javascript", "javascript:alert(document.cookie)", false,
         "parental gate not shown: no address of that kind ever opens: javascript:"},
        {"intent", "intent://x#Intent;scheme=market;end", false, "parental gate not shown"},
        {"file", "file:///sdcard/Download/x.apk", false, "parental gate not shown"},
        {"a line break forging an error line", std::string(kRed) + "\nERROR: forged line", true,
         "parental gate asked for market://details?id=com.other.red\\nERROR: forged line"},
        {"an address past the bound", "market://details?id=" + std::string(400, 'x'), false,
         "Vorel Interstitial ERROR: <game id=\"1\"> has a <Link> longer than 300 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer s;
        s.picture("/pictures/red.png", PromoServer::kRed);
        s.feedText(kFeed, "<games><count id=\"1\"/>" + game(1, "Red", s.url("/pictures/red.png"), c.link) +
                              "</games>");
        Overlay o = buildOverlay(s.w.world());
        s.settleWithinLimits();
        o.promo->goPromoGame();
        EXPECT_EQ(s.w->service<ParentalGate>().isShowing(), c.gateShows);
        EXPECT_EQ(s.lines(c.logged).size(), 1u) << c.logged;
        EXPECT_TRUE(s.w->service<Platform>().app().openedURLs().empty());
        for (const auto& e : s.w.log().entries()) {
            EXPECT_EQ(e.text.find('\n'), std::string::npos) << e.text;
            EXPECT_NE(e.text.rfind("ERROR: forged", 0), 0u) << e.text;
        }
    }
}

// Shown while the gate is open (following the promotion refetches, and a show may come before the
// grown-up answers), the overlay stays under the gate, even above a canvas sorted near the gate.
TEST(HostileFeed, TheOverlayNeverCoversTheGate) {
    HostileServer s;
    s.threeGames(kFeed, false);
    s.w.node("HighCanvas")->addComponent<Canvas>()->sortingOrder = ParentalGate::kSortingOrder + 5;
    Overlay o = buildOverlay(s.w.world());
    s.settleWithinLimits();
    o.promo->showVorelAds();
    o.promo->goPromoGame(); // the gate shows; the overlay closes and brings itself to the front
    ParentalGate& gate = s.w->service<ParentalGate>();
    ASSERT_TRUE(gate.isShowing());
    s.settleWithinLimits();
    o.promo->showVorelAds();
    EXPECT_TRUE(o.promo->isShown());
    const int gateOrder = gate.root()->getComponent<Canvas>()->sortingOrder;
    EXPECT_GT(gateOrder, ParentalGate::kSortingOrder + 5);
    EXPECT_LT(o.canvas->sortingOrder, gateOrder);
}
