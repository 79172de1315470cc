/*
 * Drives the native ad panel through a headless world, one frame at a time, against an ad client
 * with a set delay and outcome. Each test builds its own `PanelRun`, steps frames past the request
 * and the answer, then compares the whole log, the client's counters and the picture on the panel.
 * Because whole logs are compared in order, an extra, missing or moved line fails a test.
 */
#include "adkit/AdMobNativeAdvance.hpp"
#include "engine/ads/AdClient.hpp"
#include "engine/platform/Platform.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

using Lines = std::vector<std::string>;

// A panel with its picture, against a client that answers in two frames.
struct PanelRun {
    TestWorld w;
    RawImage* image = nullptr;
    AdMobNativeAdvance* panel = nullptr;
    // Tests compare its address with the image's texture, so a match means the panel has not
    // replaced the picture.
    Texture designed; // what the designer put in the picture

    explicit PanelRun(const std::string& fill = "always", const std::string& served = "") {
        Settings s = Settings::defaults();
        s.set("ads.loadFrames", 2);
        s.set("ads.fill", fill);
        w->service<Platform>().install(std::move(s), "");
        AdClientConfig config = adClientConfig(w->service<Platform>().settings());
        // Set after the settings have been turned into a config, so it replaces whatever template
        // they gave, and before `configure` hands the config to the client.
        config.customNativeTemplate = served;
        client().configure(config);
        Node* n = w.node("NativePanel");
        image = n->addComponent<RawImage>();
        image->texture = &designed;
        panel = n->addComponent<AdMobNativeAdvance>();
        panel->imgMain = image;
    }
    AdClient& client() { return w->service<AdClient>(); }
    Lines lines() {
        Lines out;
        for (const auto& e : w.log().entries())
            out.push_back(e.text);
        return out;
    }
};

const Lines kAssetLines = {"available assets name : Headline", "available assets name : Image2",
                           "available assets name : MainImage"};

// Takes the first list by value, so the append changes a copy.
Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(AdMobNativeAdvance, ShowsTheAdOnceInTheFrameAfterItArrivesWhenItsTemplateIsKnown) {
    struct Case {
        const char* served; // "" : the template the panel asks for
        std::string templateId;
        const char* displayed; // nullptr: an unknown template shows nothing
    } cases[] = {
        {"", "20240002", "template 2 displayed"},
        {"20240001", "20240001", "template 1 displayed"},
        {"12345678", "12345678", nullptr},
        {"020240002", "020240002", nullptr}, // the id is compared as text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        PanelRun run("always", c.served);
        // The first frame only sends the request. With a load time of two frames, the two frames
        // stepped further down bring the answer and the display.
        run.w.frames(1);
        EXPECT_EQ(run.lines(), Lines{"Ad ID : /1234567/candyshop/native_panel"});
        EXPECT_EQ(run.client().state().appId, "app-1111111111111111~2222222222");
        EXPECT_EQ(run.panel->TemplateId, "20240002");
        EXPECT_EQ(run.image->texture.get(), &run.designed);
        run.w.frames(2);
        Lines expected =
            concat({"Ad ID : /1234567/candyshop/native_panel", "temlate id : " + c.templateId}, kAssetLines);
        if (c.displayed) expected.push_back(c.displayed);
        EXPECT_EQ(run.lines(), expected);
        // Holds for unknown templates too: the flag is down again even when nothing was displayed.
        EXPECT_FALSE(run.panel->adLoaded);
        ASSERT_NE(run.panel->customNativeTemplateAd, nullptr);
        Texture* picture = run.panel->customNativeTemplateAd->image("Image2");
        EXPECT_EQ(run.panel->mainImageTexture.get(), picture);
        EXPECT_EQ(run.panel->headline, AdClientConfig().customNativeHeadline);
        // An unknown template still fills the panel's fields; only the screen differs. With
        // 12345678, `mainImageTexture` is the ad's picture while the image keeps `designed`.
        EXPECT_EQ(run.image->texture.get(), c.displayed ? picture : &run.designed);
        // Put on screen once; no second request.
        run.w.frames(60);
        EXPECT_EQ(run.lines(), expected);
        EXPECT_EQ(run.client().state().customNativeRequests, 1);
    }
}

TEST(AdMobNativeAdvance, AFailedLoadIsLoggedOnceAndLeavesThePanelAsDesigned) {
    PanelRun run("never");
    // Far more frames than the two the answer needs, so a retry or a repeated failure line would
    // show up below.
    run.w.frames(60);
    EXPECT_EQ(run.lines(), (Lines{"Ad ID : /1234567/candyshop/native_panel",
                                  "Ad Loader fail event received with message: No fill"}));
    EXPECT_EQ(run.image->texture.get(), &run.designed);
    EXPECT_EQ(run.panel->customNativeTemplateAd, nullptr);
    EXPECT_EQ(run.client().state().customNativeRequests, 1);
}

TEST(AdMobNativeAdvance, APressCountsAsAClickOnlyOnceAnAdHasArrived) {
    PanelRun run;
    run.w.frames(1);
    run.panel->AdClicked(); // nothing to click yet
    EXPECT_EQ(run.client().state().customNativeClicks, 0);
    // The one line is the request's own, so the early press logged nothing.
    EXPECT_EQ(run.lines().size(), 1u);
    run.w.frames(2);
    run.panel->AdClicked();
    const AdClientState& s = run.client().state();
    EXPECT_EQ(s.customNativeClicks, 1);
    EXPECT_EQ(s.customNativeImpressions, 1);
    EXPECT_EQ(s.lastClickedAsset, "MainImage");
    EXPECT_EQ(run.lines().back(), "Clicking on native MainImage");
    // A click asks for no new ad.
    run.w.frames(10);
    EXPECT_EQ(s.customNativeRequests, 1);
}

TEST(AdMobNativeAdvance, APanelGoneBeforeTheAnswerHearsNothing) {
    PanelRun run;
    run.w.frames(1);
    // The request is still pending here. The next five frames run past its answer, and `panel` and
    // `image` must not be used again.
    run.w->destroy(&run.panel->node());
    run.w.frames(5);
    EXPECT_EQ(run.lines(), Lines{"Ad ID : /1234567/candyshop/native_panel"});
}
