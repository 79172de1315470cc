/*
 * Presses both TestPromo buttons before any overlay exists and again after one is added deep under
 * a kept node, which shows that the overlay is looked up at the press.
 */
#include "adkit/TestPromo.hpp"
#include "adkit/CrossPromoOverlay.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Records the calls instead of showing anything, so their order can be compared.
struct RecordingOverlay : CrossPromoOverlay {
    std::vector<std::string> calls;
    void showVorelAds() override { calls.push_back("show"); }
    void requestVorelAds() override { calls.push_back("request"); }
};

} // namespace

TEST(TestPromo, ButtonsReachTheOverlayWhereverItIsAndAMissingOneIsLogged) {
    TestWorld w;
    auto* panel = w.node("TestPanel")->addComponent<TestPromo>();
    panel->btnVorelShowAds();
    panel->btnVorelRequestAds();
    EXPECT_EQ(w.log().entries().size(), 2u);
    EXPECT_EQ(w.log().entries().back().text, "TestPromo: no cross-promotion overlay in the loaded scenes");

    // The overlay lives under the facade, which survives scene loads.
    Node* facade = w.node("VorelSdk");
    w->keepAcrossLoads(facade);
    auto* overlay = w.node("CrossPromo", w.node("Canvas", facade))->addComponent<RecordingOverlay>();
    panel->btnVorelShowAds();
    panel->btnVorelRequestAds();
    panel->btnVorelShowAds();
    EXPECT_EQ(overlay->calls, (std::vector<std::string>{"show", "request", "show"}));
    // Both lines date from the presses before the overlay existed; the three later ones added
    // none.
    EXPECT_EQ(w.log().entries().size(), 2u);
}
