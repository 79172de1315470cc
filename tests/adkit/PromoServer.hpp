#pragma once
// A loopback promotion server for the kit's readers: feeds at their folder and file names,
// pictures in one colour per game, and a headless world whose promo.host points at it.

#include "../engine/platform/HttpSteps.hpp"
#include "../engine/platform/LoopbackServer.hpp"
#include "../engine/platform/TestPictures.hpp"

#include "engine/ads/AdClient.hpp"
#include "engine/platform/Http.hpp"
#include "engine/platform/Platform.hpp"
#include "support/TestWorld.hpp"

#include <string>
#include <utility>
#include <vector>

namespace candy::test {

struct PromoGame {
    std::string id; // the attribute as the feed writes it
    std::string promoText;
    std::string picture; // a path on the server ("/pictures/jelly.png")
    std::string link;
};

class PromoServer {
  public:
    // Settings over the defaults: promo.host is this server; a full-screen ad may follow another
    // at once unless a case sets the cap.
    explicit PromoServer(std::vector<std::pair<std::string, nlohmann::json>> values = {}) {
        Settings s = Settings::defaults();
        s.set("promo.host", server.url(""));
        s.set("app.openUrlInBrowser", false);
        s.set("ads.minSecondsBetweenFullscreen", 0.0);
        for (auto& [k, v] : values)
            s.set(k, v);
        w->service<Platform>().install(std::move(s), "");
        w->service<AdClient>().configure(adClientConfig(w->service<Platform>().settings()));
        w->service<Http>().setLimits(loopbackLimits());
    }

    static constexpr const char* kThisApp = "market://details?id=com.candyshop.builders";

    std::string url(const std::string& path) const { return server.url(path); }

    // A feed of `count` with the games in document order, served at /vorelworksads/FILE.
    void feed(const std::string& file, const std::string& count, const std::vector<PromoGame>& games) {
        std::string text = "<games>";
        if (!count.empty()) text += "<count id=\"" + count + "\"/>";
        for (const PromoGame& g : games)
            text += "<game id=\"" + g.id + "\"><promoText>" + g.promoText + "</promoText><thumbURL>" +
                    server.url(g.picture) + "</thumbURL><Link>" + g.link + "</Link></game>";
        text += "</games>";
        feedText(file, text);
    }
    void feedText(const std::string& file, const std::string& text) {
        server.put("/vorelworksads/" + file, text, "text/xml");
    }
    // A 4 x 4 picture whose inside is `fill`.
    void picture(const std::string& path, Color fill) { server.put(path, pngBytes(4, 4, fill)); }
    int requests(const std::string& path) const { return server.requests(path); }

    // Colours of the pictures of threeGames().
    static constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
    // A feed of count 3 served at FILE: "Red Game", then this very app (or "Green Game" when
    // `withThisApp` is false), then "Blue Game", each with its picture.
    void threeGames(const std::string& file, bool withThisApp) {
        picture("/pictures/red.png", kRed);
        picture("/pictures/green.png", kGreen);
        picture("/pictures/blue.png", kBlue);
        feed(file, "3",
             {{"1", "Red Game", "/pictures/red.png", "market://details?id=com.other.red"},
              withThisApp ? PromoGame{"2", "This Game", "/pictures/green.png", kThisApp}
                          : PromoGame{"2", "Green Game", "/pictures/green.png",
                                      "market://details?id=com.other.green"},
              {"3", "Blue Game", "/pictures/blue.png", "market://details?id=com.other.blue"}});
    }

    // Steps until no fetch has run for a few frames in a row: every routine waiting on one has
    // taken its answer, and what they started in turn is done too.
    void settle() {
        int quiet = 0;
        stepUntil(w, [&] {
            quiet = w->service<Http>().activeCount() == 0 ? quiet + 1 : 0;
            return quiet > 3;
        });
    }

    std::vector<std::string> lines(const std::string& containing) {
        std::vector<std::string> out;
        for (const auto& e : w.log().entries())
            if (e.text.find(containing) != std::string::npos) out.push_back(e.text);
        return out;
    }

    LoopbackServer server;
    TestWorld w;
};

} // namespace candy::test
