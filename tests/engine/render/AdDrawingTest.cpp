// The simulated ad client's views drawn offscreen: where the client places them, labelled, and a
// full-screen ad covering the game with its close button where the client listens for presses.

#include "engine/ads/AdClient.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/camera/Camera.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

namespace candy::test {

namespace {

// The camera clears to pure green and the tests add no other scenery, so a green pixel means the
// game shows through and any other colour comes from an ad or the gate. The world is declared
// after the display and is therefore destroyed first, while the display still exists.
class AdDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 640, 360);
        Node* cam = w.node("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    }
    AdClient& ads() { return w->service<AdClient>(); }
    // Steps one frame more than the configured load time, so it has to be called after load() for
    // the views to have their answer.
    void loaded() { w.frames(ads().config().loadFrames + 1); }

    Display display;
    TestWorld w;
};

const Rgba kGreen{0, 255, 0};

} // namespace

TEST_F(AdDrawing, BannerAndNativeViewsShowAtTheirRectsOnceLoadedAndGoWhenHidden) {
    auto banner = ads().createBannerView("unit/banner", AdSize::banner(), AdPosition::Bottom);
    auto native =
        ads().createNativeExpressView("unit/native", AdSize::mediumRectangle(), AdPosition::TopLeft);
    banner->load(AdRequest::plain());
    native->load(AdRequest::plain());
    Picture before = renderFrame(display, w);
    EXPECT_GT(before.shareNear(0, 0, 640, 360, kGreen, 4), 0.99f) << "nothing before the loads answer";

    loaded();
    ASSERT_TRUE(banner->visible());
    ASSERT_TRUE(native->visible());
    Picture p = renderFrame(display, w);
    for (auto* view : {banner.get(), native.get()}) {
        // The rect is used directly as picture pixels. The casts drop fractions, so the check
        // below starts one pixel inside the edges, where no row or column is shared with the game.
        const AdRect r = ads().viewRect(*view);
        const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
        const int x1 = static_cast<int>(r.x + r.width), y1 = static_cast<int>(r.y + r.height);
        EXPECT_EQ(p.shareNear(x0 + 1, y0 + 1, x1 - 1, y1 - 1, kGreen, 60), 0.0f)
            << adFormatName(view->format());
        // Its label: some of the panel's pixels are the text's deep purple.
        EXPECT_GT(p.shareNear(x0, y0, x1, y1, {64, 43, 107}, 30), 0.05f) << adFormatName(view->format());
        // Just outside: the game.
        if (y0 > 2) {
            // A view at the top edge has no game above it to sample, so the guard skips it. With
            // y0 = 300 the sample would be row 298.
            EXPECT_EQ(p.at((x0 + x1) / 2, y0 - 2).g, 255);
        }
    }
    banner->hide();
    Picture hidden = renderFrame(display, w);
    // The rect is asked for after hide(), so this relies on a hidden view still reporting its
    // place.
    const AdRect r = ads().viewRect(*banner);
    EXPECT_GT(hidden.shareNear(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1,
                               static_cast<int>(r.x + r.width) - 1, static_cast<int>(r.y + r.height) - 1,
                               kGreen, 4),
              0.99f);
}

TEST_F(AdDrawing, FullScreenAdCoversTheGameWithItsCloseButtonWhereTheClientListens) {
    auto ad = ads().createInterstitial("unit/interstitial");
    ad->load(AdRequest::plain());
    loaded();
    ad->show();
    // The open state is checked one frame after show(), and the game is likewise drawn one frame
    // after the ad is closed below.
    w.frames(1);
    ASSERT_TRUE(ads().fullscreenAdOpen());
    Picture p = renderFrame(display, w);
    EXPECT_EQ(p.shareNear(0, 0, 640, 360, kGreen, 60), 0.0f) << "the game is covered";
    const AdRect close = ads().closeButtonRect();
    EXPECT_LT(close.x + close.width, 320) << "in the left corner, away from the game's buttons";
    EXPECT_GE(close.height, 60) << "big enough for a small finger";
    // Halfway across but only 12% down lands on the disc above the cross. For a 60 by 60 button at
    // the origin that is pixel (30, 7), while the cross is searched for from 18 to 42 both ways.
    const Rgba c = p.at(static_cast<int>(close.x + close.width * 0.5f),
                        static_cast<int>(close.y + close.height * 0.12f));
    // The darkest channel decides: above 200 in all three is near white, while a red would fail on
    // green and blue.
    EXPECT_GT(std::min({c.r, c.g, c.b}), 200) << "a white disc, nothing like the game's red cross";
    EXPECT_GT(p.shareNear(static_cast<int>(close.x + close.width * 0.3f),
                          static_cast<int>(close.y + close.height * 0.3f),
                          static_cast<int>(close.x + close.width * 0.7f),
                          static_cast<int>(close.y + close.height * 0.7f), {64, 43, 107}, 60),
              0.05f)
        << "with a dark cross";
    // The countdown bar along the bottom starts full.
    EXPECT_GT(p.shareNear(80, 326, 560, 330, {255, 153, 26}, 40), 0.9f);
    ads().closeFullscreenAd();
    w.frames(1);
    Picture after = renderFrame(display, w);
    EXPECT_GT(after.shareNear(0, 0, 640, 360, kGreen, 4), 0.99f);
}

TEST_F(AdDrawing, TheGrownUpsGateDrawsOverTheBannerAndOverAFullScreenAd) {
    auto banner = ads().createBannerView("unit/banner", AdSize::banner(), AdPosition::Bottom);
    banner->load(AdRequest::plain());
    // Loaded now but shown only at the end, so the gate is first seen over the banner alone.
    auto ad = ads().createInterstitial("unit/interstitial");
    ad->load(AdRequest::plain());
    loaded();
    const Rgba paper{255, 250, 235}; // the banner's panel and the gate's alike
    Picture before = renderFrame(display, w);
    const AdRect r = ads().viewRect(*banner); // on the display's screen, known once drawn
    // Share of the banner's inside that has the bare panel colour. The rect stays fixed, so the
    // pictures before and after the gate are measured over the same pixels.
    auto bannerPaper = [&](const Picture& p) {
        return p.shareNear(static_cast<int>(r.x) + 2, static_cast<int>(r.y) + 2,
                           static_cast<int>(r.x + r.width) - 2, static_cast<int>(r.y + r.height) - 2, paper,
                           12);
    };
    // The baseline for the check after the gate opens: a share near zero proves something only if
    // the paper was there before. The limit is low because the label takes part of the panel.
    ASSERT_GT(bannerPaper(before), 0.3f);

    ASSERT_TRUE(w->service<ParentalGate>().openAfterGate("https://example.com/"));
    Picture p = renderFrame(display, w);
    EXPECT_LT(bannerPaper(p), 0.01f) << "the gate's cover lies over the banner too";
    EXPECT_GT(p.shareNear(300, 175, 340, 185, paper, 12), 0.9f) << "the gate's panel in the middle";
    // The tolerance of 4 separates dimmed green from the game's own: 255 darkened to 200, for
    // example, no longer counts.
    EXPECT_EQ(p.shareNear(0, 0, 640, 360, kGreen, 4), 0.0f) << "the game is dimmed all over";

    // The ad opens after the gate and must still lie beneath it, so the order of opening must not
    // decide what is drawn on top.
    ad->show();
    w.frames(1);
    ASSERT_TRUE(ads().fullscreenAdOpen());
    Picture over = renderFrame(display, w);
    EXPECT_GT(over.shareNear(300, 175, 340, 185, paper, 12), 0.9f) << "still on top of a full-screen ad";
}

} // namespace candy::test
