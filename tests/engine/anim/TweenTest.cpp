/*
 * Starts tweens on nodes of a small test world, steps the world a fixed number of frames, and
 * compares the node's values with ones worked out by hand. Frame counts rest on sixty frames to a
 * second, so a tween of duration 1 is half done after 30 frames and ends on the 60th. A call such
 * as localMoveTo starts the tween, and the returned handle sets its ease, callback, link or clock
 * before the first frame runs. The world's Tweens service holds the running tweens, and its count
 * shows whether ended ones were dropped.
 */
#include "engine/anim/Tween.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace candy;
using candy::test::TestWorld;

TEST(Tween, EndsExactlyAtItsDurationWithOneCompletionCall) {
    TestWorld w;
    Node* n = w.node("Box");
    int done = 0;
    Tween::localMoveTo(*n, {0, 0, 10}, 1.0f).ease(Ease::Linear).onComplete([&] { ++done; });
    w.frames(30);
    EXPECT_NEAR(n->localPosition().z, 5, 1e-3);
    // Stops at frame 59, one short of the end, so an early completion or an early jump to the
    // target would show here.
    w.frames(29);
    EXPECT_EQ(done, 0);
    EXPECT_LT(n->localPosition().z, 10);
    w.frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(n->localPosition(), Vector3(0, 0, 10));
    // A further half second shows that a finished tween neither calls back again nor stays in the
    // service.
    w.frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(w->service<Tweens>().count(), 0u);
}

TEST(Tween, EachKindMovesItsOwnValueWithTheDefaultEase) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Node&)> make;
        // The check gets the eased fraction, not the time. OutQuad at half time gives 1 - 0.5 *
        // 0.5 = 0.75.
        std::function<void(const Node&, float eased)> check; // at half time, eased = 0.75 (OutQuad)
    } cases[] = {
        {"world move under a moved parent",
         [](Node& n) {
             return Tween::moveTo(n, {4, 0, 0}, 1);
         },
         [](const Node& n, float e) {
             // The parent stands at x = 10, so the box at world 0 starts at local -10. At eased
             // 0.75 it must be at world 3 and local -7, which a tween that took the target as
             // local would miss.
             EXPECT_NEAR(n.position().x, 4 * e, 1e-3);
             EXPECT_NEAR(n.localPosition().x, 4 * e - 10, 1e-3);
         }},
        {"local move",
         [](Node& n) {
             return Tween::localMoveTo(n, {0, 8, 0}, 1);
         },
         [](const Node& n, float e) { EXPECT_NEAR(n.localPosition().y, 8 * e, 1e-3); }},
        {"one local axis leaves the others free",
         [](Node& n) {
             // Starts from three different non-zero values, so a write to the wrong axis shows.
             // With y going from 2 to 6, the half-time value is 2 + 4 * 0.75 = 5.
             n.setLocalPosition({1, 2, 3});
             return Tween::localMoveAxis(n, Axis::Y, 6, 1);
         },
         [](const Node& n, float e) {
             EXPECT_NEAR(n.localPosition().y, 2 + 4 * e, 1e-3);
             EXPECT_NEAR(n.localPosition().x, 1, 1e-6);
             EXPECT_NEAR(n.localPosition().z, 3, 1e-6);
         }},
        {"local rotation",
         [](Node& n) {
             return Tween::localRotateTo(n, {0, 80, 0}, 1);
         },
         [](const Node& n, float e) { EXPECT_NEAR(n.localEulerAngles().y, 80 * e, 1e-2); }},
        {"scale",
         [](Node& n) {
             return Tween::scaleTo(n, {3, 3, 3}, 1);
         },
         [](const Node& n, float e) { EXPECT_NEAR(n.localScale().x, 1 + 2 * e, 1e-3); }},
    };
    // Each case gets a new world, so no tween or pose is carried over from the case before.
    for (auto& c : cases) {
        TestWorld w;
        Node* parent = w.node("Parent");
        parent->setPosition({10, 0, 0});
        Node* n = w.node("Box", parent);
        // Sets the world position, which leaves the box at local x = -10 under the moved parent.
        // World and local moves therefore have different numbers to reach.
        n->setPosition({0, 0, 0});
        // The returned handle is dropped at once, and the tween must run on without it.
        c.make(*n);
        w.frames(30);
        SCOPED_TRACE(c.name);
        c.check(*n, evaluateEase(Ease::OutQuad, 0.5f));
        // Pins the curve itself. The check above takes its expected value from evaluateEase, so
        // without this line a wrong curve would agree with itself.
        EXPECT_EQ(evaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    }
}

TEST(Tween, SeveralTweensOnOneNodeRunSideBySide) {
    TestWorld w;
    Node* n = w.node("Hand");
    int raised = 0, lowered = 0, grown = 0;
    Tween::localMoveAxis(*n, Axis::X, 4, 1).ease(Ease::Linear);
    // Half the duration of the move, so at frame 30 the scale is done while the move is at x = 2
    // of 4. That leaves one tween in the service.
    Tween::scaleTo(*n, {2, 2, 2}, 0.5f).onComplete([&] { ++grown; });
    w.frames(30);
    EXPECT_EQ(grown, 1);
    EXPECT_NEAR(n->localPosition().x, 2, 1e-3);
    EXPECT_EQ(w->service<Tweens>().count(), 1u);

    // Two on the same value: the later one writes last while both run, then the earlier finishes.
    Node* h = w.node("Other");
    // Takes 120 frames from y = 0 to 5. The second tween starts at frame 30, when y is 1.25, and
    // ends at frame 60.
    Tween::localMoveTo(*h, {0, 5, 0}, 2).ease(Ease::Linear).onComplete([&] { ++raised; });
    w.frames(30);
    Tween::localMoveTo(*h, {0, 0, 0}, 0.5f).ease(Ease::Linear).onComplete([&] { ++lowered; });
    w.frames(30);
    EXPECT_EQ(lowered, 1);
    EXPECT_EQ(raised, 0);
    // At frame 60 the first tween's own value is 2.5, but the later tween writes 0 after it, and
    // that is what stays.
    EXPECT_EQ(h->localPosition(), Vector3(0, 0, 0));
    w.frames(1);
    // The first tween works from its own start and elapsed time, not from the node's present
    // value. At frame 61 it therefore jumps to 5 * 61 / 120, about 2.54, instead of climbing on
    // from 0.
    EXPECT_NEAR(h->localPosition().y, 5 * 61 / 120.0f, 1e-3) << "the first one carries on alone";
    w.frames(59);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(h->localPosition(), Vector3(0, 5, 0));
}

TEST(Tween, ScaledTweensStandStillWhilePausedUnscaledOnesRun) {
    struct Case {
        bool unscaled;
        float x; // after half a second of real time at time scale 0
    } cases[] = {{false, 0}, {true, 5}};
    for (auto& c : cases) {
        TestWorld w;
        Node* n = w.node("Box");
        w->clock().timeScale = 0;
        // The flag is passed in both cases, so unscaled(false) must behave as a tween on the
        // scaled clock.
        Tween::localMoveTo(*n, {10, 0, 0}, 1).ease(Ease::Linear).unscaled(c.unscaled);
        w.frames(30);
        EXPECT_NEAR(n->localPosition().x, c.x, 1e-3) << c.unscaled;
        w->clock().timeScale = 1;
        // A full second at normal speed. The scaled tween needs all 60 frames, since none of the
        // paused time counted, while the unscaled one has only its second half left.
        w.frames(60);
        EXPECT_EQ(n->localPosition().x, 10);
    }
}

TEST(Tween, EndsSilentlyWhenItsNodeOrLinkedOwnerIsDestroyedOrItIsKilled) {
    struct Case {
        const char* name;
        // Each case ends the same tween in its own way, a tenth of a second or so into its run.
        // The arguments a case does not need are left unnamed.
        std::function<void(World&, Node& box, Node& owner, TweenHandle&)> cut;
    } cases[] = {
        {"node destroyed", [](World& w, Node& box, Node&, TweenHandle&) { w.destroy(&box); }},
        {"linked owner destroyed", [](World& w, Node&, Node& owner, TweenHandle&) { w.destroy(&owner); }},
        {"killed", [](World&, Node&, Node&, TweenHandle& h) { h.kill(); }},
        {"all tweens of the node killed",
         [](World& w, Node& box, Node&, TweenHandle&) { w.service<Tweens>().killTweensOf(box); }},
    };
    for (auto& c : cases) {
        TestWorld w;
        Node* box = w.node("Box");
        Node* owner = w.node("Owner");
        int done = 0;
        TweenHandle h = Tween::localMoveTo(*box, {10, 0, 0}, 1).onComplete([&] { ++done; }).linkTo(*owner);
        w.frames(10);
        // The box may be destroyed by the case, and a Ref then tests false where a plain pointer
        // would dangle. It has to be taken before the cut.
        Ref<Node> keep(box);
        c.cut(w.world(), *box, *owner, h);
        // Destruction waits for the end of the frame, so the tween may still write during this
        // one. The resting position is read only after it.
        w.frames(1);
        float x = keep ? keep->localPosition().x : 0;
        // Brings the total to 91 frames, well past the 60 the tween would have needed, so a
        // survivor would have completed and raised the count.
        w.frames(80);
        EXPECT_EQ(done, 0) << c.name;
        EXPECT_FALSE(h.isActive()) << c.name;
        if (keep) {
            EXPECT_EQ(keep->localPosition().x, x) << c.name << ": stopped where it was";
        }
        EXPECT_EQ(w->service<Tweens>().count(), 0u);
    }
}

TEST(Tween, CompletionMayChainTheNextTween) {
    TestWorld w;
    Node* n = w.node("Arm");
    std::vector<float> ends;
    // A std::function, because the lambda has to call itself by name from the callback. The
    // callback copies k, whose parameter is gone by the time it fires, and refers to the locals,
    // which live until the test ends.
    std::function<void(int)> phase = [&](int k) {
        if (k == 4) return;
        float target = k % 2 == 0 ? 1.0f : 0.0f;
        Tween::localMoveAxis(*n, Axis::Y, target, 0.5f).onComplete([&, k] {
            // Reads the value inside the callback, so the end value must be written before the
            // callback runs.
            ends.push_back(n->localPosition().y);
            phase(k + 1);
        });
    };
    phase(0);
    // Four phases of half a second take about two seconds. The third second leaves room for frames
    // lost between phases and shows that the chain stops at k = 4.
    w.seconds(3);
    EXPECT_EQ(ends, (std::vector<float>{1, 0, 1, 0}));
}

TEST(Tween, AnchorMoveReachesTheRegisteredAnchoredPosition) {
    const ClassInfo* layout = ClassRegistry::instance().find("RectLayout");
    // Both the class and its field are looked up by name, so the test is skipped when either is
    // not registered.
    if (!layout || !layout->field("anchoredPosition"))
        GTEST_SKIP() << "the user-interface classes are not registered";
    TestWorld w;
    Node* n = w.node("Picture");
    Behaviour* rect = ClassRegistry::instance().addComponent(*n, *layout);
    Tween::anchorMoveTo(*n, {100, 50}, 0.5f).ease(Ease::Linear);
    w.frames(30);
    // The field is read through its registered description, which needs no header for the class.
    // fromObject turns the Behaviour pointer into the one the field reader expects.
    Json p = layout->field("anchoredPosition")->read(layout->fromObject(rect));
    EXPECT_NEAR(p[0].get<float>(), 100, 1e-3);
    EXPECT_NEAR(p[1].get<float>(), 50, 1e-3);
}

TEST(Tween, AnchorMoveOnANodeWithoutLayoutIsRefusedWithAnErrorLine) {
    TestWorld w;
    Node* n = w.node("Plain");
    TweenHandle h = Tween::anchorMoveTo(*n, {1, 1}, 1);
    // A refused tween still returns a handle that can be asked, and it reports itself inactive.
    EXPECT_FALSE(h.isActive());
    EXPECT_TRUE(w.log().contains("Tween: Plain has no RectLayout anchored position to move"));
}
