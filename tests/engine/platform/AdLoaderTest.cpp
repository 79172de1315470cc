/*
 * Checks the loader of custom native ads: how a load is answered, what the delivered ad offers,
 * and what happens once the loader or the whole world is gone. LoaderRun configures the client,
 * creates a loader, and keeps the delivered ad and a trace of the answers. Tests call load, run
 * the configured number of frames, and then look at the trace, the ad and the client's counters.
 */
#include "engine/ads/AdClient.hpp"
#include "engine/render/Texture.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A loader of custom native ads whose answers are written into `trace`.
struct LoaderRun {
    // Declared first and so destroyed last: the loader and the ad are let go while their world
    // still exists.
    TestWorld w;
    std::shared_ptr<AdLoader> loader;
    std::shared_ptr<CustomNativeTemplateAd> ad;
    std::vector<std::string> trace;

    explicit LoaderRun(const AdClientConfig& config, std::vector<std::string> templates = {"10000002"}) {
        // The config is in place before the loader exists. The handlers below capture this object,
        // so a LoaderRun must not be copied or moved.
        client().configure(config);
        loader = client().createAdLoader("/1234/candyshop/panel", std::move(templates));
        loader->events.customNativeAdLoaded = [this](std::shared_ptr<CustomNativeTemplateAd> got) {
            // The id has to be read before the move, which leaves the pointer empty.
            trace.push_back("loaded:" + got->templateId());
            ad = std::move(got);
        };
        loader->events.failedToLoad = [this](const std::string& m) { trace.push_back("failed:" + m); };
    }
    AdClient& client() { return w->service<AdClient>(); }
};

AdClientConfig answeringIn(int frames) {
    AdClientConfig c;
    c.loadFrames = frames;
    return c;
}

} // namespace

// The first template in the list is the one delivered, unless the config names another to serve.
// An empty list fails even with fill "always", and that failure too waits for the set frames.
TEST(AdLoader, AnswersEachLoadWithAnAdOfTheTemplateAskedForOrTheFailure) {
    struct Case {
        const char* name;
        const char* fill;
        std::vector<std::string> templates;
        std::string served; // the network's setting
        std::vector<std::string> trace;
    } cases[] = {
        {"filled", "always", {"10000002", "10000001"}, "", {"loaded:10000002"}},
        {"another template served", "always", {"10000002"}, "55555555", {"loaded:55555555"}},
        {"no fill", "never", {"10000002"}, "", {"failed:No fill"}},
        {"no template asked for", "always", {}, "", {"failed:No template requested"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdClientConfig config = answeringIn(3);
        config.fill = c.fill;
        config.customNativeTemplate = c.served;
        LoaderRun run(config, c.templates);
        run.loader->load(AdRequest::plain());
        EXPECT_TRUE(run.trace.empty()); // never inside the call
        run.w.frames(2);
        EXPECT_TRUE(run.trace.empty());
        run.w.frames(1);
        EXPECT_EQ(run.trace, c.trace);
        EXPECT_EQ(run.client().state().customNativeRequests, 1);
        EXPECT_EQ(run.loader->isLoaded(), run.ad != nullptr);
        EXPECT_EQ(run.loader->loadFailed(), run.ad == nullptr);
        run.w.frames(5);
        // Five more frames would bring out a repeated answer.
        EXPECT_EQ(run.trace.size(), 1u); // answered once
    }
}

TEST(AdLoader, TheAdGivesItsAssetsByNameAndReportsClicksAndImpressions) {
    LoaderRun run(answeringIn(1));
    run.loader->load(AdRequest::plain());
    run.w.frames(1);
    ASSERT_NE(run.ad, nullptr);
    CustomNativeTemplateAd& ad = *run.ad;
    EXPECT_EQ(ad.assetNames(), (std::vector<std::string>{"Headline", "Image2", "MainImage"}));
    // The run changed nothing but the frame count, so the headline is the default one.
    EXPECT_EQ(ad.text("Headline"), AdClientConfig().customNativeHeadline);
    Texture* picture = ad.image("Image2");
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->width(), 0);
    EXPECT_GT(picture->height(), 0);
    // Names are exact: other names give nothing.
    EXPECT_EQ(ad.image("image2"), nullptr);
    // The kind must match as well as the name: a text asset has no picture, and a picture has no
    // text.
    EXPECT_EQ(ad.image("Headline"), nullptr);
    EXPECT_EQ(ad.text("Image2"), "");

    ad.recordImpression();
    ad.performClick("MainImage");
    ad.performClick("MainImage");
    const AdClientState& s = run.client().state();
    EXPECT_EQ(s.customNativeImpressions, 1);
    // Each click counts, repeated ones on the same asset included.
    EXPECT_EQ(s.customNativeClicks, 2);
    EXPECT_EQ(s.lastClickedAsset, "MainImage");
}

TEST(AdLoader, AReleasedLoaderHearsNothingAndAnAdOutlivesItsClientHarmlessly) {
    // Lives outside the block so that the ad survives the world that made it.
    std::shared_ptr<CustomNativeTemplateAd> kept;
    {
        LoaderRun run(answeringIn(2));
        run.loader->load(AdRequest::plain());
        run.loader.reset();
        // One frame more than the load needs, so an answer to the released loader would have shown
        // up.
        run.w.frames(3);
        EXPECT_TRUE(run.trace.empty());

        run.loader = run.client().createAdLoader("/1234/candyshop/panel", {"10000002"});
        // A new loader starts without the handlers LoaderRun set on the first one.
        run.loader->events.customNativeAdLoaded = [&](std::shared_ptr<CustomNativeTemplateAd> got) {
            kept = std::move(got);
        };
        run.loader->load(AdRequest::plain());
        run.w.frames(2);
        ASSERT_NE(kept, nullptr);
    }
    // The world and its client are gone; the ad still answers and reports into nothing.
    EXPECT_NE(kept->image("Image2"), nullptr);
    // Neither call may reach for the client that counted clicks and impressions before; it ended
    // with the block.
    kept->performClick("MainImage");
    kept->recordImpression();
}
