/*
 * Runs VorelServerAds against a loopback server and checks what it takes from a feed of games:
 * whether ads are on, how many games are counted and which of them is this app. ServerAdsRun puts
 * the server's address into promo.host, adds the component to a new TestWorld and steps frames
 * until fetched turns true, so fields and log are read only after the pass has ended. A server has
 * to be up before its run is built. The last test checks only how the address is put together.
 */
#include "../engine/platform/LoopbackServer.hpp"

#include "adkit/VorelServerAds.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::LoopbackServer;
using candy::test::TestWorld;

namespace {

std::string settingsFeed(const std::string& secondEnabled) {
    return R"(<games><count id="3"/>
<game id="1"><bundleId>com.other.one</bundleId><adsEnabled>false</adsEnabled></game>
<game id="2"><bundleId>market://com.candyshop.builders</bundleId><adsEnabled>)" +
           secondEnabled + R"(</adsEnabled></game>
<game id="3"><bundleId>com.other.three</bundleId><adsEnabled>true</adsEnabled></game></games>)";
}

// Runs the component against a server whose every feed is `feed`, until its fetch ended.
struct ServerAdsRun {
    TestWorld w;
    VorelServerAds* ads = nullptr;
    explicit ServerAdsRun(const std::string& host) {
        Settings settings = Settings::defaults();
        settings.set("promo.host", host);
        w->service<Platform>().install(std::move(settings), "");
        ads = w.node("ads")->addComponent<VorelServerAds>();
        // The bound matters only when fetched never turns true. The tests assert fetched first, so
        // such a run fails there instead of hanging.
        for (long i = 0; i < 20'000'000 && !ads->fetched; ++i)
            w.frames(1);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& e : w.log().entries())
            if (e.text.starts_with("id : ") || e.text.find("matched") != std::string::npos ||
                e.text.find("next game") != std::string::npos ||
                e.text.find("not found") != std::string::npos)
                out.push_back(e.text);
        return out;
    }
};

} // namespace

TEST(VorelServerAds, ReadsTheSettingsFeedOnceAndFindsThisApp) {
    // The comparison is exact: "false" alone turns ads off, while "False", "true" and an empty
    // element leave them on.
    struct Case {
        std::string enabled;
        bool adsEnabling;
    } cases[] = {{"false", false}, {"False", true}, {"true", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled);
        LoopbackServer server(settingsFeed(c.enabled));
        ServerAdsRun run(server.url(""));
        ASSERT_TRUE(run.ads->fetched);
        EXPECT_EQ(run.ads->adsEnabling, c.adsEnabling);
        EXPECT_EQ(run.ads->adsValue, c.enabled);
        EXPECT_EQ(run.ads->countAds, 3);
        // The first game does not match, so the default of true is set and the search goes on to
        // id 2. No "id : 3" follows, because the match ends the search.
        EXPECT_EQ(run.lines(), (std::vector<std::string>{"id : 1", "finding next game id",
                                                         "game not found so enablind default ads true",
                                                         "id : 2", "Bundle Identifier matched"}));
        EXPECT_EQ(server.connections(), 1);
        // Play scripts read its decimal state as they read the others.
        const ClassInfo* info = ClassRegistry::instance().find("VorelServerAds");
        ASSERT_NE(info, nullptr);
        for (const auto& [name, value] : {std::pair{"pickGame", 2.0}, std::pair{"countAds", 3.0}}) {
            const FieldInfo* field = info->field(name);
            ASSERT_NE(field, nullptr) << name;
            const Json read = field->read(run.ads);
            ASSERT_TRUE(read.is_number()) << name << ": " << read.dump();
            EXPECT_EQ(read.get<double>(), value) << name;
        }
    }
}

TEST(VorelServerAds, FaultyFeedsStopThePassAndKeepWhatWasSet) {
    // The component starts with adsEnabling false and countAds 3, so that pair means neither was
    // changed. A countAds of 2 shows that the count element was taken before the later fault.
    // Without a count the one game is still compared, and its mismatch sets the default of true.
    struct Case {
        std::string name, feed;
        bool adsEnabling;
        int countAds;
    } cases[] = {
        {"not xml", "<games><count", false, 3},
        {"no count", "<games><game id=\"1\"><bundleId>x</bundleId></game></games>", true, 3},
        {"count out of range", "<games><count id=\"40000\"/></games>", false, 3},
        {"game without id", "<games><count id=\"2\"/><game/></games>", false, 2},
        {"game without bundleId", "<games><count id=\"2\"/><game id=\"1\"/></games>", false, 2},
        {"ids that never match", "<games><count id=\"2\"/><game id=\"5\"/><game id=\"7\"/></games>", false,
         2},
        {"a bundleId past the bound",
         "<games><count id=\"2\"/><game id=\"1\"><bundleId>com.candyshop.builders" + std::string(400, 'x') +
             "</bundleId><adsEnabled>false</adsEnabled></game></games>",
         false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.feed);
        ServerAdsRun run(server.url(""));
        ASSERT_TRUE(run.ads->fetched);
        EXPECT_EQ(run.ads->adsEnabling, c.adsEnabling);
        EXPECT_EQ(run.ads->countAds, c.countAds);
    }
}

TEST(VorelServerAds, AServerThatIsNotThereIsLoggedAndChangesNothing) {
    ServerAdsRun run("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()));
    ASSERT_TRUE(run.ads->fetched);
    EXPECT_FALSE(run.ads->adsEnabling);
    bool logged = false;
    for (const auto& e : run.w.log().entries())
        logged |= e.level == LogLevel::Error && e.text.find("Vorel icon ERROR: ") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(VorelServerAds, TheFeedAddressFollowsThePlatformAndTheHostSetting) {
    TestWorld w;
    Settings settings = Settings::defaults();
    w->service<Platform>().install(std::move(settings), "");
    auto* ads = w.node("ads")->addComponent<VorelServerAds>();
    EXPECT_EQ(ads->feedAddress(), "http://127.0.0.1:8080/vorelworksads/vw_ios_ads_settings.xml");
    ads->crossPromoXMLUrlWeb = "web.xml";
    // The address is worked out on each call, so settings changed after the component was added
    // still count. WindowsPlayer selects the web file name, and the host's trailing slash is not
    // doubled.
    w->service<Platform>().settings().set("app.platform", "WindowsPlayer");
    w->service<Platform>().settings().set("promo.host", "http://promo.example/");
    EXPECT_EQ(ads->feedAddress(), "http://promo.example/vorelworksads/web.xml");
    EXPECT_EQ(VorelServerAds::Instance(w.world()), ads);
}
