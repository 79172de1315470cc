#pragma once
// A headless world with platform settings for the ad facade, and helpers to place a facade
// configured the way a scene file would before it is created.

#include "adkit/VorelSdk.hpp"
#include "engine/ads/AdClient.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace candy::test {

// Units that tell the placements apart in the ad client's state.
inline void setGoogleUnits(VorelSdk& s) {
    s.gpAdmobBannerID = "gp-banner";
    s.gpAdmobInterstitialID = "gp-inter";
    s.gpAdmobNativeID = "gp-native";
    s.gpAdmobHouseInterstitialID = "gp-house";
    s.gpAdmobRewardedID = "gp-rewarded";
    s.amAdmobBannerID = "am-banner";
    s.amAdmobInterstitialID = "am-inter";
    s.amAdmobNativeID = "am-native";
    s.amAdmobHouseInterstitialID = "am-house";
    s.amAdmobRewardedID = "am-rewarded";
    s.gpMoreFunURL = "https://play.google.com/store/apps/developer?id=Candy%20Makers";
}

inline AdSequence sequence(std::vector<AdNetwork> kinds, AdNetwork failOver, AdNetwork failOver2,
                           bool skipFirst) {
    AdSequence s;
    s.adSequence = std::move(kinds);
    s.failOver = failOver;
    s.failOver2 = failOver2;
    s.skipFirst = skipFirst;
    return s;
}

// One world per harness, so that a table of cases can start each case afresh.
class FacadeHarness {
  public:
    FacadeHarness() { install({}); }

    // Platform settings over the defaults; ads load in one frame, and full-screen ads may follow
    // one another at once (the network's frequency cap is not the facade's business).
    void install(const std::vector<std::pair<std::string, nlohmann::json>>& values) {
        Settings s = Settings::defaults();
        s.set("app.openUrlInBrowser", false);
        s.set("ads.loadFrames", 1);
        s.set("ads.minSecondsBetweenFullscreen", 0.0);
        s.set("promo.host", ""); // no promotion server unless a case names one
        for (auto& [k, v] : values)
            s.set(k, v);
        w->service<Platform>().install(std::move(s), "");
        w->service<AdClient>().configure(adClientConfig(w->service<Platform>().settings()));
    }

    // A facade on a new node, set up by `setup` before it is created in the scene.
    VorelSdk* facade(const std::function<void(VorelSdk&)>& setup, const std::string& nodeName = "Ads") {
        Node* n = w.node(nodeName);
        n->setActive(false);
        auto& registry = ClassRegistry::instance();
        auto* sdk = static_cast<VorelSdk*>(registry.addComponent(*n, *registry.find("VorelSdk")));
        setGoogleUnits(*sdk);
        setup(*sdk);
        n->setActive(true);
        return sdk;
    }

    // Loads the game's own scene of that build index (levels/, assets/); an error text or "".
    std::string loadGameScene(int buildIndex) {
        std::string error;
        auto& loader = w->service<SceneLoader>();
        if (!loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                              std::string(CANDY_SOURCE_DIR) + "/assets", error))
            return error;
        return loader.loadImmediately(buildIndex) ? ""
                                                  : "scene " + std::to_string(buildIndex) + " did not load";
    }

    AdClient& client() { return w->service<AdClient>(); }
    const AdClientState& ads() { return client().state(); }

    // Log lines written since the last call.
    std::vector<std::string> newLines() {
        std::vector<std::string> out;
        auto entries = w.log().entries();
        for (size_t i = seen_; i < entries.size(); ++i)
            out.push_back(entries[i].text);
        seen_ = entries.size();
        return out;
    }

    TestWorld w;

  private:
    size_t seen_ = 0;
};

class FacadeTest : public testing::Test, public FacadeHarness {};

using Lines = std::vector<std::string>;

} // namespace candy::test
