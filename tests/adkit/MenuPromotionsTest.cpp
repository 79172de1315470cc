// The promotions of the main menu as the game ships them (levels/main_menu.json), against a
// loopback server that hands out the sample feeds and pictures of assets/promo/ as the
// development server does: the icon, the overlay copied under the facade, their buttons, and the
// overlay as the last fail-over of a sequence when the network fills nothing.

#include "../engine/platform/HttpSteps.hpp"
#include "../engine/platform/LoopbackServer.hpp"
#include "FacadeFixture.hpp"

#include "adkit/CrossPromo.hpp"
#include "adkit/PromoIcon2.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace candy;
using namespace candy::test;

namespace {

std::string readAsset(const std::string& path) {
    std::ifstream in(std::string(CANDY_SOURCE_DIR) + "/assets/promo" + path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The sample feeds and pictures, the feeds' picture addresses on this server.
void serveSamples(LoopbackServer& server) {
    for (const char* feed :
         {"vw_android_interstitial.xml", "vw_android_icon2.xml", "vw_ios_ads_settings.xml"}) {
        std::string text = readAsset(std::string("/vorelworksads/") + feed);
        const std::string sample = "http://127.0.0.1:8080", own = server.url("");
        for (auto at = text.find(sample); at != std::string::npos; at = text.find(sample, at + own.size()))
            text.replace(at, sample.size(), own);
        server.put(std::string("/vorelworksads/") + feed, text, "text/xml");
    }
    for (const char* picture : {"jellyfarm.png", "builders.png", "cakecrane.png"})
        server.put(std::string("/pictures/") + picture, readAsset(std::string("/pictures/") + picture));
}

Button* button(World& world, const char* name) {
    Node* n = world.find(name);
    return n ? n->getComponent<Button>() : nullptr;
}

} // namespace

TEST(MenuPromotions, TheShippedIconAndOverlayWorkAgainstTheSampleServer) {
    LoopbackServer server;
    serveSamples(server);
    FacadeHarness h;
    h.install({{"promo.host", server.url("")}, {"ads.fill", "never"}});
    ASSERT_EQ(h.loadGameScene(0), "");
    h.w.frames(1);
    auto* icon = h.w->findComponent<PromoIcon2>();
    ASSERT_NE(icon, nullptr);
    Button* iconButton = icon->getComponent<Button>();
    ASSERT_NE(iconButton, nullptr);
    EXPECT_FALSE(iconButton->isInteractable()); // invisible, it takes no touch

    VorelSdk* sdk = VorelSdk::Instance(h.w.world());
    ASSERT_NE(sdk, nullptr);
    auto* overlay = static_cast<CrossPromo*>(sdk->crossPromo.get());
    ASSERT_NE(overlay, nullptr);
    stepUntil(h.w, [&] { return icon->isShown() && overlay->www && overlay->www->isDone; });
    ASSERT_TRUE(icon->isShown());
    EXPECT_EQ(icon->getComponent<CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(iconButton->isInteractable());
    EXPECT_EQ(icon->promoImage->texture->width(), 320);
    EXPECT_EQ(overlay->www->error, "");

    // Level starts: the run's first is skipped, the next has nothing in its turn, the third is
    // the interstitial's; nothing fills, and the sequence falls over to the overlay, which counts
    // as the one full-screen ad shown.
    h.newLines();
    for (int start = 0; start < 3; ++start)
        sdk->ShowSequence(0);
    EXPECT_EQ(h.newLines(), (Lines{"1", "EMPTY", "0", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL",
                                   "fail over result True"}));
    EXPECT_TRUE(overlay->isShown());
    EXPECT_EQ(h.ads().fullscreenShows, 1);
    EXPECT_EQ(h.w->find("_t8t_title")->getComponent<Text>()->text, "Jelly Farm");

    ASSERT_NE(button(h.w.world(), "OpenButton"), nullptr);
    button(h.w.world(), "OpenButton")->click();
    EXPECT_FALSE(overlay->isShown());
    EXPECT_EQ(h.w->service<ParentalGate>().pendingURL(), "market://details?id=com.candyshop.jellyfarm");
    h.w->service<ParentalGate>().close();

    iconButton->click();
    EXPECT_EQ(h.w->service<ParentalGate>().pendingURL(), "market://details?id=com.candyshop.jellyfarm");
    EXPECT_FALSE(icon->isShown());
    h.w->service<ParentalGate>().close();

    // Both move on past this very app to the crane lifting a cake.
    stepUntil(h.w,
              [&] { return icon->isShown() && overlay->promoText == "Cake Crane" && overlay->www->isDone; });
    EXPECT_EQ(icon->link, "market://details?id=com.candyshop.cakecrane");
    h.client().configure([&] {
        AdClientConfig c = h.client().config();
        c.minSecondsBetweenFullscreen = 0;
        return c;
    }());
    overlay->showVorelAds();
    ASSERT_TRUE(overlay->isShown());
    button(h.w.world(), "CloseButton")->click();
    EXPECT_FALSE(overlay->isShown());
    EXPECT_TRUE(h.w->service<Platform>().app().openedURLs().empty());
}
