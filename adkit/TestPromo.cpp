/*
 * Forwards two button presses to whichever cross-promotion overlay the world finds at that moment.
 */
#include "adkit/TestPromo.hpp"

#include "adkit/CrossPromoOverlay.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

// May return null, which both callers test; the missing overlay is logged here, so they stay
// silent and the press has no effect.
CrossPromoOverlay* TestPromo::overlay() {
    CrossPromoOverlay* found = world().findComponent<CrossPromoOverlay>();
    if (!found) logError("TestPromo: no cross-promotion overlay in the loaded scenes");
    return found;
}

void TestPromo::btnVorelShowAds() {
    if (CrossPromoOverlay* o = overlay()) o->showVorelAds();
}

void TestPromo::btnVorelRequestAds() {
    if (CrossPromoOverlay* o = overlay()) o->requestVorelAds();
}

void TestPromo::bind(ClassBuilder<TestPromo>& c) {
    c.op("btnVorelShowAds", &TestPromo::btnVorelShowAds);
    c.op("btnVorelRequestAds", &TestPromo::btnVorelRequestAds);
}

} // namespace candy
