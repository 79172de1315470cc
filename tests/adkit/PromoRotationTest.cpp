/*
 * Checks how the promotion rotation advances, skips this app's own entry and reacts to bad feeds,
 * using feed text built in memory plus one sample file and no server. A small reader keeps one
 * rotation across calls, parses the feed again for each fetch, and runs the count step before the
 * games step. Picks, the fetch total and log lines pile up in that reader, so the tests compare
 * whole histories and begin each table case with a new one.
 */
#include "adkit/PromoRotation.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

using namespace candy;

namespace {

// The log assertions below repeat the first two texts literally, spelling included, and the bundle
// has to match the one given to game() for an entry to count as this app.
const PromoReaderTexts kTexts{"Vorel Interstitial ERROR: ", "name matched intersitial",
                              "com.candyshop.builders"};

// The strings go into the XML unescaped, so names and bundles must not contain markup characters
// such as & or <.
std::string game(int id, const std::string& name, const std::string& bundle) {
    return "<game id=\"" + std::to_string(id) + "\"><promoText>" + name + "</promoText><thumbURL>http://t/" +
           name + ".png</thumbURL><Link>market://details?id=" + bundle + "</Link></game>";
}

struct Reader {
    PromoRotation rotation;
    Log log;
    std::shared_ptr<MemoryLogSink> memory = std::make_shared<MemoryLogSink>();
    std::vector<std::string> picked;
    int fetches = 0;
    // The sink is shared: the log writes to it while the tests read the same lines back through
    // memory.
    Reader() { log.addSink(memory); }

    // One fetch of the feed as a reader makes it, with the fetches again that a self-pick asks
    // for (bounded here only to catch a reader that never stops).
    PromoPass fetch(const std::string& feed) {
        for (int i = 0; i < 100; ++i) {
            ++fetches;
            XmlDocument doc;
            if (!doc.load(feed)) return PromoPass::Fault;
            // A bad count ends the fetch here, so the games are not looked at and nothing can be
            // picked.
            if (!processPromoCount(rotation, doc.select("games/count"), kTexts, log)) return PromoPass::Fault;
            PromoPass pass = processPromoGames(rotation, doc.select("games/game"), kTexts, log,
                                               [&](const PromoEntry& e) { picked.push_back(e.promoText); });
            if (pass != PromoPass::FetchAgain) return pass;
        }
        // Reached only after 100 self-picks in a row; no test expects this result, so an endless
        // refetch shows up as a failure instead of a hang.
        return PromoPass::FetchAgain;
    }
};

} // namespace

TEST(PromoRotation, EachFetchShowsTheNextGameAndSkipsThisApp) {
    const std::string feed = "<games><count id=\"3\"/>" + game(1, "Jelly", "com.jelly") +
                             game(2, "Crane", "com.crane") + game(3, "Cake", "com.cake") + "</games>";
    Reader r;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.fetch(feed), PromoPass::Picked);
    // With a count of 3 the fourth fetch wraps around to id 1.
    EXPECT_EQ(r.picked, (std::vector<std::string>{"Jelly", "Crane", "Cake", "Jelly"}));

    const std::string withSelf = "<games><count id=\"3\"/>" + game(1, "Jelly", "com.jelly") +
                                 game(2, "Us", "com.candyshop.builders") + game(3, "Cake", "com.cake") +
                                 "</games>";
    Reader s;
    EXPECT_EQ(s.fetch(withSelf), PromoPass::Picked);
    EXPECT_EQ(s.fetch(withSelf), PromoPass::Picked); // id 2 is this app: fetched again, shows id 3
    EXPECT_EQ(s.picked, (std::vector<std::string>{"Jelly", "Cake"}));
    // One fetch for Jelly, then two for the second call: id 2 is skipped and id 3 picked.
    EXPECT_EQ(s.fetches, 3);
    EXPECT_TRUE(s.memory->contains("name matched intersitial"));
}

TEST(PromoRotation, AListOfOnlyThisAppGivesUpAfterOneTurn) {
    std::ifstream in(std::string(CANDY_SOURCE_DIR) + "/assets/promo/vorelworksads/only_this_app.xml");
    std::stringstream text;
    text << in.rdbuf();
    struct Case {
        std::string name, feed;
        int fetches;
    } cases[] = {
        {"sample feed, count 2", text.str(), 2},
        {"count 0", "<games><count id=\"0\"/>" + game(1, "Us", "com.candyshop.builders") + "</games>", 1},
        {"count 3",
         "<games><count id=\"3\"/>" + game(1, "Us", "com.candyshop.builders") +
             game(2, "Us", "com.candyshop.builders") + game(3, "Us", "com.candyshop.builders") + "</games>",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r;
        EXPECT_EQ(r.fetch(c.feed), PromoPass::GaveUp);
        EXPECT_EQ(r.fetches, c.fetches);
        EXPECT_TRUE(r.picked.empty());
        EXPECT_TRUE(r.memory->contains("promotion list holds only this app; no more fetches"));
        // A later fetch (the overlay shown again) tries one more turn, again bounded.
        EXPECT_EQ(r.fetch(c.feed), PromoPass::GaveUp);
        // The limit applies per call, not per reader: with count 3, three fetches give up, and the
        // next call makes three more, six in all.
        EXPECT_EQ(r.fetches, 2 * c.fetches);
    }
}

TEST(PromoRotation, CountZeroStaysOnTheFirstGame) {
    const std::string feed = "<games><count id=\"0\"/>" + game(1, "Jelly", "com.jelly") +
                             game(2, "Crane", "com.crane") + "</games>";
    Reader r;
    for (int i = 0; i < 3; ++i)
        r.fetch(feed);
    EXPECT_EQ(r.picked, (std::vector<std::string>{"Jelly", "Jelly", "Jelly"}));
    // The pick does not move past 1, so Crane with id 2 never gets a turn.
    EXPECT_EQ(r.rotation.pickGame, 1);
}

TEST(PromoRotation, FaultyFeedsStopThePassAndKeepThePreviousPick) {
    struct Case {
        std::string name, feed;
        // The count expected after the fault: 3 where the feed's count was rejected and the
        // reader's earlier value stays, 2 where the count was accepted before a game entry failed.
        int countAds;
    } cases[] = {
        {"count without id", "<games><count/>" + game(1, "A", "a") + "</games>", 3},
        {"count out of range", "<games><count id=\"70000\"/></games>", 3},
        {"game id not a number", "<games><count id=\"2\"/><game id=\"one\"/></games>", 2},
        {"picked game without Link",
         "<games><count id=\"2\"/><game "
         "id=\"1\"><promoText>A</promoText><thumbURL>t</thumbURL></game></games>",
         2},
        {"link written lower-case",
         "<games><count id=\"2\"/><game "
         "id=\"1\"><promoText>A</promoText><thumbURL>t</thumbURL><link>x</link></game>"
         "</games>",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r;
        EXPECT_EQ(r.fetch(c.feed), PromoPass::Fault);
        EXPECT_TRUE(r.picked.empty());
        EXPECT_EQ(r.rotation.countAds, c.countAds);
        bool logged = false;
        for (const auto& e : r.memory->entries())
            logged |= e.level == LogLevel::Error && e.text.starts_with("Vorel Interstitial ERROR: ");
        EXPECT_TRUE(logged);
    }
}
