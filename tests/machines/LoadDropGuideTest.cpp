#include "machines/LoadDropGuide.hpp"
#include "engine/physics/Collider.hpp"
#include "machines/Magnet.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <utility>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A hook over a wide floor with a crate standing on it, a wall piece on the hook (with a stud
// below its middle, and a prong of the hook reaching under it: parts that the guide must look
// past), and the place where the wall belongs: a tall trigger volume, its glow hidden.
struct Yard {
    TestWorld w;
    Node* hook = w.node("Hook");
    Node* wall = w.node("Wall", hook);
    Node* area = w.node("WallOutline");
    Node* glow = w.node("Glow", area);
    Node* line = w.node("DropLine");
    Node* shadow = w.node("DropShadow");
    LoadDropGuide* guide = nullptr;

    Yard() {
        box(w.node("Ground"), {0, -0.5f, 0}, {40, 1, 40});
        box(w.node("Crate"), {5, 0.5f, 0}, {2, 1, 2});
        box(hook, {0, 5, 0}, {0.3f, 0.3f, 0.3f});
        wall->setLocalPosition({0, -1, 0});
        wall->addComponent<BoxCollider>()->size = {1, 0.5f, 0.3f};
        box(w.node("Stud", wall), {0, 3.6f, 0}, {0.2f, 0.2f, 0.2f});
        box(w.node("Prong", hook), {0, 3.2f, 0}, {0.1f, 0.1f, 0.1f});
        auto* volume = box(area, {5, 0, 5}, {3, 6, 3});
        volume->isTrigger = true;
        line->setLocalScale({0.05f, 1, 0.05f});
        shadow->setLocalScale({1.2f, 0.01f, 1.2f});
        guide = w.node("Guide")->addComponent<LoadDropGuide>();
        guide->carrier = Ref<Node>(hook);
        guide->loads = {Ref<Node>(wall)};
        guide->line = Ref<Node>(line);
        guide->shadow = Ref<Node>(shadow);
        guide->fadeHeight = 6, guide->highShadowScale = 0.5f;
        guide->targets = {{Ref<Node>(area), Ref<Node>(glow)}};
        w.frames(2);
    }
    static BoxCollider* box(Node* n, Vector3 at, Vector3 size) {
        n->setPosition(at);
        auto* b = n->addComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    void hookAt(Vector3 p) {
        hook->setPosition(p);
        w.frames(2);
    }
};

} // namespace

TEST(LoadDropGuide, LineAndShadowRunFromTheHookedLoadToTheSurfaceBelow) {
    Yard y;
    // hook over the floor, the crate and the outline (a trigger the shadow falls through), then
    // low over the floor: where the shadow lies, how high the load hangs, what glows
    struct Case {
        Vector3 hook;
        float surface;
        bool glows;
    };
    for (Case c : {Case{{0, 5, 0}, 0, false}, Case{{5, 5, 0}, 1, false}, Case{{5, 5, 5}, 0, true},
                   Case{{-3, 2, 0}, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "hook at " << c.hook.x << " " << c.hook.y << " " << c.hook.z);
        y.hookAt(c.hook);
        const Vector3 load = y.wall->position();
        const float height = load.y - c.surface;
        EXPECT_EQ(y.guide->held.get(), y.wall);
        EXPECT_NEAR(y.guide->dropHeight, height, 1e-3);
        ASSERT_TRUE(y.shadow->activeSelf());
        ASSERT_TRUE(y.line->activeSelf());
        EXPECT_NEAR(y.shadow->position().x, load.x, 1e-3);
        EXPECT_NEAR(y.shadow->position().z, load.z, 1e-3);
        EXPECT_NEAR(y.shadow->position().y, c.surface + 0.02f, 1e-3);
        // smaller the higher the load: a half at 6 m, the whole just above the surface
        EXPECT_NEAR(y.shadow->localScale().x, 1.2f * (1 - 0.5f * height / 6), 1e-3);
        EXPECT_NEAR(y.shadow->localScale().y, 0.01f, 1e-6);
        EXPECT_NEAR(y.line->localScale().y, height / 2, 1e-3);
        EXPECT_NEAR(y.line->position().y, (load.y + c.surface) / 2, 1e-3);
        EXPECT_NEAR(y.line->localScale().x, 0.05f, 1e-6);
        EXPECT_EQ(y.glow->activeSelf(), c.glows);
        EXPECT_EQ(y.guide->overTarget, c.glows ? 0 : -1);
    }
    // A margin round the footprint lets the glow come before the load touches the outline.
    y.hookAt({2.8f, 5, 5});
    EXPECT_FALSE(y.glow->activeSelf());
    y.guide->targets[0].margin = 1;
    y.w.frames(1);
    EXPECT_TRUE(y.glow->activeSelf());
}

TEST(LoadDropGuide, NothingShowsOnceTheLoadIsLetGoOrPutAway) {
    Yard y;
    y.hookAt({5, 5, 5});
    ASSERT_TRUE(y.glow->activeSelf());
    y.wall->setParent(nullptr, true); // let go
    y.w.frames(1);
    EXPECT_EQ(y.guide->held.get(), nullptr);
    EXPECT_FALSE(y.shadow->activeSelf());
    EXPECT_FALSE(y.line->activeSelf());
    EXPECT_FALSE(y.glow->activeSelf());
    EXPECT_EQ(y.guide->overTarget, -1);
    EXPECT_EQ(y.guide->dropHeight, 0);

    // Taken again, then hidden by the level once placed; an outline not yet in play never glows,
    // and one destroyed by its move is passed over.
    y.wall->setParent(y.hook, true);
    y.w.frames(1);
    ASSERT_TRUE(y.glow->activeSelf());
    y.area->setActive(false);
    y.w.frames(1);
    EXPECT_EQ(y.guide->overTarget, -1);
    EXPECT_TRUE(y.shadow->activeSelf());
    y.w->destroy(y.area);
    y.w.frames(1);
    y.wall->setActive(false);
    y.w.frames(1);
    EXPECT_FALSE(y.shadow->activeSelf());
    EXPECT_FALSE(y.line->activeSelf());
}

TEST(LoadDropGuide, AMagnetHoldsALoadOnlyOnceItIsPulledUpClose) {
    Yard y;
    Node* plate = y.w.node("Plate");
    y.guide->loads.insert(y.guide->loads.begin(), Ref<Node>(plate));
    plate->addComponent<BoxCollider>()->size = {1, 0.1f, 1};
    Yard::box(y.w.node("Rim", plate), {0, -0.3f, 0}, {0.9f, 0.1f, 0.9f}); // the plate's own, under it
    auto* magnet = plate->addComponent<Magnet>();
    magnet->magnet = Ref<Node>(y.hook);
    y.guide->holdDistance = 1.5f;
    y.wall->setActive(false);
    for (auto [at, held] : {std::pair{Vector3{0, 0.05f, 0}, false}, std::pair{Vector3{0, 4, 0}, true}}) {
        plate->setPosition(at);
        y.w.frames(2);
        EXPECT_EQ(y.guide->held.get(), held ? plate : nullptr);
        EXPECT_EQ(y.shadow->activeSelf(), held);
    }
    EXPECT_NEAR(y.shadow->position().y, 0.02f, 1e-3);
    // another magnet's load is not this carrier's
    magnet->magnet = Ref<Node>(y.area);
    y.w.frames(1);
    EXPECT_EQ(y.guide->held.get(), nullptr);
}
