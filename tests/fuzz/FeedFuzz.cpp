// The promotion-feed fuzzer: seeded mutations of the sample feeds in assets/promo/ (by bytes and
// by XML structure: hostile numbers, copied, dropped and deeply nested elements, entity
// declarations), each read in process as the game reads a fetched feed: the XML reader, the
// server's ad settings (VorelServerAds) and the promotion pick (PromoRotation). A case must never
// crash, hang or trip a sanitizer, and the readers must keep their promises:
// - every selected element has the name asked for, and no text grows past the feed (entities are
//   never expanded);
// - a feed that does not load is one logged error and leaves the ad settings as they were;
// - a reader that keeps picking this app gives up within one turn of its rotation;
// - one pass starts at most a few picture downloads (one an address) and hands on only bounded texts;
// - no picked promotion links to this app.
//
//   candyshop_feedfuzz --cases 10000           a fixed number of cases (what ctest runs)
//   candyshop_feedfuzz --case 1234 --print     just that case again, printing the feed
//   options: --seed S (default 1), --source DIR (the repository)

#include "adkit/PromoRotation.hpp"
#include "adkit/VorelServerAds.hpp"
#include "app/Registration.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Xml.hpp"
#include "fuzz/Mutator.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace candy;
using candy::fuzz::repeat;
using candy::fuzz::Rng;

namespace {

const std::string kBundle = "com.candyshop.builders";

const std::vector<std::string> kHostileNumbers = {
    "0",  "-1",       "+1",    "+-1",  "-32768", "32767", "32768", "-32769", "99999999999999999999",
    "",   " 7 ",      "\t2\n", "1.5",  "1e3",    "0x10",  "nan",   "inf",    "--3",
    "3-", "\xff\xfe", "&#49;", "&amp;"};

const std::vector<std::string> kHostileTexts = {"",
                                                "com.candyshop.builders",
                                                "market://details?id=com.candyshop.builders",
                                                "false",
                                                "False",
                                                "true",
                                                "&lt;&gt;",
                                                "<![CDATA[com.candyshop.builders]]>",
                                                std::string(3000, 'x'),
                                                "market://details?id=x\nERROR: forged",
                                                "\xc3\x28",
                                                "&unknown;"};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The [begin, end) spans of the first "<tag ...>...</tag>" (or "<tag .../>") elements in text.
std::vector<std::pair<size_t, size_t>> elements(const std::string& text, const std::string& tag) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t at = text.find("<" + tag); at != std::string::npos && out.size() < 64;
         at = text.find("<" + tag, at + 1)) {
        const size_t close = text.find('>', at);
        if (close == std::string::npos) break;
        size_t end;
        if (text[close - 1] == '/') {
            end = close + 1;
        } else {
            const size_t closing = text.find("</" + tag + ">", close);
            if (closing == std::string::npos) continue;
            end = closing + tag.size() + 3;
        }
        out.emplace_back(at, end);
    }
    return out;
}

// One change that keeps the feed XML-shaped, so that most cases reach the readers' logic.
void mutateStructure(std::string& text, Rng& rng) {
    static const std::vector<std::string> kTags = {"game", "count",    "promoText",  "thumbURL",
                                                   "Link", "bundleId", "adsEnabled", "games"};
    const std::string tag = rng.pick(kTags);
    auto spans = elements(text, tag);
    switch (rng.below(8)) {
    case 0: { // a hostile id
        const size_t at = text.find("id=\"", rng.below(text.size() + 1));
        if (at == std::string::npos) break;
        const size_t end = text.find('"', at + 4);
        if (end != std::string::npos) text.replace(at + 4, end - at - 4, rng.pick(kHostileNumbers));
        break;
    }
    case 1: // drop an attribute
        if (size_t at = text.find(" id=\"", rng.below(text.size() + 1)); at != std::string::npos)
            text.erase(at, text.find('"', at + 5) - at + 1);
        break;
    case 2: // copy an element, often many times
        if (!spans.empty()) {
            auto [b, e] = rng.pick(spans);
            text.insert(e, repeat(text.substr(b, e - b), 1 + rng.below(rng.chance(0.1) ? 500 : 4)));
        }
        break;
    case 3: // drop an element
        if (!spans.empty()) {
            auto [b, e] = rng.pick(spans);
            text.erase(b, e - b);
        }
        break;
    case 4: // a hostile text inside an element
        if (!spans.empty()) {
            auto [b, e] = rng.pick(spans);
            const size_t open = text.find('>', b) + 1;
            const size_t closing = text.rfind("</", e);
            if (open < closing && closing != std::string::npos)
                text.replace(open, closing - open, rng.pick(kHostileTexts));
        }
        break;
    case 5: { // deep nesting
        const size_t depth = 10 + rng.below(5000);
        const size_t at = text.find("<games>");
        const size_t where = at == std::string::npos ? rng.below(text.size() + 1) : at + 7;
        text.insert(where, repeat("<game>", depth) + repeat("</game>", rng.chance(0.5) ? depth : depth / 2));
        break;
    }
    case 6: { // entities that would multiply if expanded
        std::string dtd = "<!DOCTYPE games [<!ENTITY a \"com.candyshop.builders\">";
        for (char c = 'b'; c <= 'j'; ++c)
            dtd += std::string("<!ENTITY ") + c + " \"" + repeat(std::string("&") + char(c - 1) + ";", 10) +
                   "\">";
        dtd += "]>";
        const size_t decl = text.find("?>");
        text.insert(decl == std::string::npos ? 0 : decl + 2, dtd);
        static const std::vector<std::string> kInside = {"<Link>", "<bundleId>", "<promoText>"};
        const std::string& where = rng.pick(kInside);
        if (const size_t at = text.find(where); at != std::string::npos)
            text.insert(at + where.size(), rng.chance(0.5) ? "&j;" : "&a;");
        break;
    }
    default: // a self link for every game, so that a reader meets only this app
        for (size_t at = text.find("<Link>"); at != std::string::npos; at = text.find("<Link>", at + 1)) {
            const size_t end = text.find("</Link>", at);
            if (end == std::string::npos) break;
            text.replace(at + 6, end - at - 6, "market://details?id=" + kBundle);
        }
        for (size_t at = text.find("<bundleId>"); at != std::string::npos;
             at = text.find("<bundleId>", at + 1)) {
            const size_t end = text.find("</bundleId>", at);
            if (end == std::string::npos) break;
            text.replace(at + 10, end - at - 10, kBundle);
        }
        break;
    }
}

std::string mutateFeed(const std::string& seed, Rng& rng) {
    std::string text = seed;
    const size_t rounds = 1 + rng.below(5);
    // Feeds past the fetch's body cap (512 KiB) never reach the readers.
    for (size_t i = 0; i < rounds && text.size() < 512 * 1024; ++i)
        mutateStructure(text, rng);
    if (rng.chance(0.3))
        text = candy::fuzz::mutateBytes(std::move(text), rng, 1 + static_cast<int>(rng.below(3)));
    if (text.size() > 512 * 1024) text.resize(512 * 1024);
    return text;
}

struct Failure {
    std::string what;
};

void require(bool ok, const std::string& what) {
    if (!ok) throw Failure{what};
}

size_t errorLines(const MemoryLogSink& log) {
    size_t n = 0;
    for (const auto& e : log.entries())
        n += e.level == LogLevel::Error;
    return n;
}

void checkXml(const std::string& text) {
    XmlDocument doc;
    std::string error;
    if (!doc.load(text, &error)) {
        require(!error.empty(), "a refused document says why");
        return;
    }
    size_t textBytes = 0;
    for (const char* path : {"games/count", "games/game", "games"}) {
        const std::string last = std::string(path).substr(std::string(path).rfind('/') + 1);
        for (const XmlNode& n : doc.select(path)) {
            require(n.valid() && n.name() == last,
                    std::string("select(") + path + ") gave <" + n.name() + ">");
            textBytes += n.text().size();
            for (const char* child : {"promoText", "thumbURL", "Link", "bundleId", "adsEnabled"})
                textBytes += n.child(child).text().size();
            std::string why;
            auto id = n.attributeInt16("id", &why);
            require(id.has_value() != !why.empty(), "an id is either read or refused with a reason");
        }
    }
    require(textBytes <= text.size() * 2 + 64, "the texts grew past the feed: entities were expanded");
}

void checkRotation(Log& log, const std::string& text) {
    XmlDocument doc;
    if (!doc.load(text)) return;
    PromoRotation rotation;
    const PromoReaderTexts texts{"Vorel icon ERROR: ", "vorel icon name matched", kBundle};
    if (!processPromoCount(rotation, doc.select("games/count"), texts, log)) return;
    const auto games = doc.select("games/game");
    // A reader fetches again after each self pick; it must stop within one turn of its rotation.
    const int turn = std::max(rotation.countAds, 1);
    for (int fetches = 0;; ++fetches) {
        require(fetches < turn, "a reader fetched again past one whole turn of its rotation");
        bool selfPicked = false;
        std::vector<std::string> pictures; // the downloads this pass would start, one an address
        const PromoPass pass = processPromoGames(rotation, games, texts, log, [&](const PromoEntry& e) {
            selfPicked = selfPicked || e.link.find(kBundle) != std::string::npos;
            if (std::find(pictures.begin(), pictures.end(), e.thumbURL) == pictures.end())
                pictures.push_back(e.thumbURL);
            require(boundedFeedText(e.promoText, texts.maxTextChars) == e.promoText &&
                        e.thumbURL.size() <= 4 * texts.maxTextChars &&
                        e.link.size() <= 4 * texts.maxTextChars,
                    "a text handed on is longer than the bound");
        });
        require(!selfPicked, "a promotion of this very app was handed on");
        require(pictures.size() <= static_cast<size_t>(PromoRotation::kMaxPicturesPerPass),
                "one pass starts " + std::to_string(pictures.size()) + " picture downloads");
        if (pass != PromoPass::FetchAgain) break;
    }
}

void checkServerAds(World& world, VorelServerAds& ads, MemoryLogSink& log, const std::string& text) {
    ads.adsEnabling = false;
    ads.adsValue.clear();
    ads.countAds = 3;
    ads.pickGame = 0;
    log.clear();
    ads.readFeed(text);
    XmlDocument doc;
    if (!doc.load(text)) {
        require(errorLines(log) == 1, "a feed that does not load is one error line");
        require(!ads.adsEnabling && ads.adsValue.empty(), "a broken feed changed the ad settings");
    }
    require(!(ads.adsValue == "false" && ads.adsEnabling), "\"false\" from the server left ads on");
    (void)world;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    long cases = 3000, only = -1;
    bool print = false;
    fs::path source = CANDY_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--seed")
            seed = std::strtoull(next().c_str(), nullptr, 10);
        else if (a == "--cases")
            cases = std::strtol(next().c_str(), nullptr, 10);
        else if (a == "--case")
            only = std::strtol(next().c_str(), nullptr, 10);
        else if (a == "--print")
            print = true;
        else if (a == "--source")
            source = next();
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    std::vector<std::string> seeds;
    for (const auto& e : fs::directory_iterator(source / "assets/promo/vorelworksads"))
        if (e.path().extension() == ".xml") seeds.push_back(readText(e.path()));
    std::sort(seeds.begin(), seeds.end());
    if (seeds.empty()) {
        std::fprintf(stderr, "no sample feeds under %s\n", (source / "assets/promo/vorelworksads").c_str());
        return 2;
    }

    registerAllClasses();
    World world;
    world.setHeadless(true);
    auto log = std::make_shared<MemoryLogSink>();
    world.log().addSink(log);
    auto* ads = world.createNode("ServerAds")->addComponent<VorelServerAds>();

    long failures = 0;
    const long first = only >= 0 ? only : 0, last = only >= 0 ? only + 1 : cases;
    for (long c = first; c < last; ++c) {
        Rng rng(seed * 1000003u + static_cast<std::uint64_t>(c));
        const std::string feed = mutateFeed(rng.pick(seeds), rng);
        if (print) std::fwrite(feed.data(), 1, feed.size(), stdout);
        try {
            checkXml(feed);
            checkRotation(world.log(), feed);
            checkServerAds(world, *ads, *log, feed);
        } catch (const Failure& f) {
            ++failures;
            std::fprintf(
                stderr,
                "case %ld (seed %llu): %s\n  again: candyshop_feedfuzz --seed %llu --case %ld --print\n", c,
                static_cast<unsigned long long>(seed), f.what.c_str(), static_cast<unsigned long long>(seed),
                c);
        }
    }
    std::printf("%ld feed cases, %ld failed\n", last - first, failures);
    return failures == 0 ? 0 : 1;
}
