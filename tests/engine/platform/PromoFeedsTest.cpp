/*
 * Checks the sample promo feeds and their pictures, first as files in the source tree and then as
 * answers fetched over HTTP. The fetching tests hand the bytes to a loopback server, start a
 * request through the test world's Http service and run frames until the request's isDone flag is
 * set. Only then do they look at the error and at the body or texture.
 */
#include "LoopbackServer.hpp"

#include "engine/core/Settings.hpp"
#include "engine/platform/Http.hpp"
#include "engine/platform/Xml.hpp"
#include "engine/render/Texture.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace candy;
using candy::test::LoopbackServer;
using candy::test::TestWorld;

namespace {

// A file that cannot be opened comes back as an empty string, with no failure raised here.
std::string readPromoFile(const std::string& name) {
    std::ifstream in(std::string(CANDY_SOURCE_DIR) + "/assets/promo/vorelworksads/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The sample feeds that the development server hands out are well-formed, and their ids run
// 1 … count, each once, with the children each reader needs.
TEST(PromoFeeds, SampleFeedsAreWellFormedRotations) {
    struct Feed {
        const char* file;
        std::vector<const char*> children;
    } feeds[] = {
        {"vw_ios_ads_settings.xml", {"bundleId", "adsEnabled"}},
        {"vw_android_interstitial.xml", {"promoText", "thumbURL", "Link"}},
        {"vw_android_icon2.xml", {"promoText", "thumbURL", "Link"}},
        {"vw_ios_icon2.xml", {"promoText", "thumbURL", "Link"}},
        {"only_this_app.xml", {"promoText", "thumbURL", "Link"}},
    };
    for (const auto& feed : feeds) {
        SCOPED_TRACE(feed.file);
        XmlDocument doc;
        std::string error;
        ASSERT_TRUE(doc.load(readPromoFile(feed.file), &error)) << error;
        auto counts = doc.select("games/count");
        // Guards back() below. If a feed has more than one count element, the last one is used.
        ASSERT_FALSE(counts.empty());
        const auto count = counts.back().attributeInt16("id");
        ASSERT_TRUE(count);
        // Distinct ids, as many as count, with lowest 1 and highest count, leave no room for a
        // gap. For a count of 3, {1, 2, 3} passes, while {1, 3, 4} has the right size but fails on
        // its highest id.
        std::set<int> ids;
        for (const XmlNode& game : doc.select("games/game")) {
            const auto id = game.attributeInt16("id");
            ASSERT_TRUE(id);
            EXPECT_TRUE(ids.insert(*id).second);
            for (const char* child : feed.children)
                EXPECT_TRUE(game.child(child).valid()) << child;
        }
        EXPECT_EQ(static_cast<int>(ids.size()), *count);
        EXPECT_EQ(*ids.begin(), 1);
        EXPECT_EQ(*ids.rbegin(), *count);
    }
}

TEST(PromoFeeds, AFeedFetchedFromALoopbackServerParses) {
    LoopbackServer server(readPromoFile("vw_ios_ads_settings.xml"));
    TestWorld w;
    auto fetch = w->service<Http>().fetchText(server.url("/feed"));
    // The request advances while frames run. The cap makes one that never finishes fail at the
    // assertion below instead of hanging the test run.
    for (long i = 0; i < 20'000'000 && !fetch->isDone; ++i)
        w.frames(1);
    ASSERT_TRUE(fetch->isDone);
    ASSERT_EQ(fetch->error, "");
    XmlDocument doc;
    ASSERT_TRUE(doc.load(fetch->body));
    ASSERT_EQ(doc.select("games/game").size(), 3u);
    // The second game must carry the default bundle identifier, so changing either the feed or the
    // settings table alone fails here. The size check above makes index 1 valid.
    EXPECT_EQ(doc.select("games/game")[1].child("bundleId").text(),
              Settings::defaults().getString("app.bundleIdentifier"));
}

// Every picture that a sample feed names lies in assets/promo/ at the path of its address on the
// development server, and downloads as a picture within the default cap on its sides.
TEST(PromoFeeds, SamplePicturesAreServedAndDecode) {
    const std::string devServer = "http://127.0.0.1:8080";
    LoopbackServer server;
    // A set, so a picture named by several feeds is fetched once.
    std::set<std::string> paths;
    for (const char* file : {"vw_android_interstitial.xml", "vw_android_icon2.xml", "vw_ios_icon2.xml"}) {
        XmlDocument doc;
        ASSERT_TRUE(doc.load(readPromoFile(file)));
        for (const XmlNode& game : doc.select("games/game")) {
            const std::string url = game.child("thumbURL").text();
            // Requiring the slash guarantees that the rest, cut off after the server's 21
            // characters, starts with "/". It also refuses a port that merely begins with the same
            // digits.
            ASSERT_TRUE(url.starts_with(devServer + "/")) << url;
            paths.insert(url.substr(devServer.size()));
        }
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::ifstream in(std::string(CANDY_SOURCE_DIR) + "/assets/promo" + path, std::ios::binary);
        ASSERT_TRUE(in) << "no such file";
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The picture is served under the same path, but from the loopback server, so no
        // development server needs to be running.
        server.put(path, bytes.str());
        TestWorld w;
        auto fetch = w->service<Http>().fetchPicture(server.url(path));
        for (long i = 0; i < 20'000'000 && !fetch->isDone; ++i)
            w.frames(1);
        EXPECT_EQ(fetch->error, "");
        EXPECT_GE(fetch->texture->width(), 256);
    }
}
