// The user interface is laid out again only when something it depends on changed, and the
// pointer hit-tested only when it or the layout changed; what the cache gives stays what a fresh
// layout gives.

#include "engine/core/Input.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiQuery.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace candy;
using namespace candy::test;

namespace {

// Checks when the UI system does work and when it reuses what it has, by reading two running
// counters, one of layouts and one of pointer hit tests, before and after a change. Each test
// builds a small scene, lets it settle, alters something, runs frames, then compares the counter
// differences with the rects, hits or group values now reported. The counters show that work was
// skipped or done once; the reported values show that the reused result is still right. Because
// the counters run on, the baseline has to be read before the frames under test.
struct Counts {
    std::uint64_t layouts, hits;
};

// A canvas with a panel, a button on it and a label on the button, the pointer over the button.
struct UiScene {
    UiScene() {
        w->input().setScreenSize({1280, 720});
        canvas = makeCanvas(w, "Canvas");
        panel = makeBox(w, canvas, "Panel", {100, 100, 400, 300});
        button = makeBox(w, panel, "Button", {50, 50, 100, 40});
        label = w.node("Label", button);
        label->addComponent<Text>()->text = "go";
        other = makeBox(w, canvas, "Other", {700, 100, 200, 200});
        makeBox(w, other, "OtherChild", {20, 20, 50, 50});
        w->input().setPointer({200, 170}, false);
        // These frames let the first layout and the first pointer test happen here, so tests that
        // read their baseline afterwards do not count the set-up.
        w.frames(3);
    }
    UiEventSystem& events() { return w->service<UiEventSystem>(); }
    Counts counts() { return {events().layoutCount(), events().hitTestCount()}; }

    TestWorld w;
    Node* canvas = nullptr;
    Node* panel = nullptr;
    Node* button = nullptr;
    Node* label = nullptr;
    Node* other = nullptr;
};

// Inheriting the scene gives the test bodies direct use of w, button and the rest, with a new
// scene per test. The plain TEST cases below build their own UiScene instead, since they need a
// new one for each table row.
class UiLayoutCacheTest : public ::testing::Test, public UiScene {};

TEST_F(UiLayoutCacheTest, AStillFrameLaysNothingOutAndTestsNoHit) {
    // The button's screen rect is {150, 150, 100, 40}: the panel's corner at 100 plus the button's
    // offset of 50. The pointer at (200, 170) is therefore its centre. This direct query comes
    // before the counts are read, so it stays out of the comparison.
    ASSERT_EQ(uiHitTest(w.world(), {200, 170}), button);
    const Counts before = counts();
    w.frames(100);
    EXPECT_EQ(counts().layouts, before.layouts);
    EXPECT_EQ(counts().hits, before.hits);
    // A press where the pointer already is hits what the last test found, without a new test.
    pointerStep(w, {200, 170}, true);
    EXPECT_EQ(events().pressedNode(), nullptr); // the button has no handler; the press is on the UI
    EXPECT_TRUE(w->input().pointerOverUi());
    EXPECT_EQ(counts().hits, before.hits);
    // A moving pointer is tested once a frame.
    for (int i = 0; i < 10; ++i)
        pointerStep(w, {201.0f + static_cast<float>(i), 170}, true);
    // The loop starts at x 201, one off the resting pointer, so all ten steps to x 210 are real
    // moves. They stay inside the button, and moving the pointer needs no layout.
    EXPECT_EQ(counts().hits, before.hits + 10);
    EXPECT_EQ(counts().layouts, before.layouts);
}

TEST(UiLayoutCache, EveryChangeThatMovesARectLaysTheCanvasOutOnceAndIsSeen) {
    struct Case {
        const char* what;
        std::function<void(UiScene&)> change;
        Rect buttonRect; // on screen, after the change
    };
    auto layout = [](UiScene& t) { return t.button->getComponent<RectLayout>(); };
    const Case cases[] = {
        {"size written into the field",
         [&](auto& t) {
             // The corner stays at (150, 150) because the box's pivot is its top left, so a new
             // size grows or shrinks it to the right and down.
             layout(t)->sizeDelta = {60, 20};
         },
         {150, 150, 60, 20}},
        {"anchored position",
         [&](auto& t) {
             layout(t)->setAnchoredPosition({0, 0});
         },
         {100, 100, 100, 40}},
        {"parent moved by its node",
         [](auto& t) {
             t.panel->setLocalPosition({0, 0, 0});
         },
         {50, 50, 100, 40}},
        {"pivot",
         [&](auto& t) {
             // The anchored point stays at (150, 150) but is now the button's bottom right corner,
             // so the rect starts at 150 - 100 = 50 and 150 - 40 = 110.
             layout(t)->pivot = {1, 1};
         },
         {50, 110, 100, 40}},
        {"anchors",
         [&](auto& t) {
             // Both anchors move to the panel's far corner at (500, 400), and the offset of 50 is
             // added to that. The button then lies outside its parent and must still be hit there.
             layout(t)->anchorMin = layout(t)->anchorMax = {1, 1};
         },
         {550, 450, 100, 40}},
        {"scale",
         [](auto& t) {
             t.button->setLocalScale({2, 2, 1});
         },
         {150, 150, 200, 80}},
        {"turned over about its pivot's horizontal axis",
         [](auto& t) {
             // Half a turn about the horizontal line y = 150 flips the rect upwards, from 150..190
             // to 110..150. The reported rect keeps a positive height, and the button is still hit
             // although it is turned over.
             t.button->setLocalRotation(Quaternion::euler({180, 0, 0}));
         },
         {150, 110, 100, 40}},
        {"screen size",
         [](auto& t) {
             // Twice the width and height of the screen scales the whole canvas by two: 150
             // becomes 300 and 100 by 40 becomes 200 by 80.
             t.w->input().setScreenSize({2560, 1440});
         },
         {300, 300, 200, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row keeps one change from adding to the next, as the expected rects
        // all start from the untouched button.
        auto t = std::make_unique<UiScene>();
        c.change(*t);
        const Counts before = t->counts();
        t->w.frames(5);
        // Five frames and one more layout: one frame picks up the change and the other four must
        // reuse its result.
        EXPECT_EQ(t->counts().layouts, before.layouts + 1);
        Rect r;
        ASSERT_TRUE(uiScreenRect(*t->button, r));
        EXPECT_NEAR(r.x, c.buttonRect.x, 1e-3);
        EXPECT_NEAR(r.y, c.buttonRect.y, 1e-3);
        EXPECT_NEAR(r.width, c.buttonRect.width, 1e-3);
        EXPECT_NEAR(r.height, c.buttonRect.height, 1e-3);
        // The hit list moved with the rect, and the node's position (its pivot) was written.
        EXPECT_EQ(uiHitTest(t->w.world(), r.center()), t->button);
        // With pivot x 0 the node sits on the rect's left edge. In the pivot case it is 50 + 1 *
        // 100 = 150, the right edge.
        EXPECT_NEAR(t->button->position().x, r.x + layout(*t)->pivot.x * r.width, 1e-3);
    }
}

TEST_F(UiLayoutCacheTest, ANodeMovedAndPutBackBetweenFramesLaysNothingOutAndIsSeenWhenItMovesAgain) {
    const Vector3 was = button->localPosition();
    const std::uint64_t before = counts().layouts;
    for (int i = 0; i < 3; ++i) {
        // Position and scale are both altered and restored before a frame runs, so the setters do
        // fire but the values end where the last layout saw them. Counting a setter call as a
        // change would fail here.
        button->setLocalPosition(was + Vector3{30, 0, 0});
        button->setLocalScale({3, 3, 1});
        button->setLocalPosition(was);
        button->setLocalScale({1, 1, 1});
        w.frames(2);
    }
    EXPECT_EQ(counts().layouts, before);
    EXPECT_EQ(uiHitTest(w.world(), {200, 170}), button);
    // The button drops to y 350..390, away from the pointer at y 170, while the panel still spans
    // 100..400. This shows that the earlier undone moves did not leave the node ignored.
    button->setLocalPosition(was + Vector3{0, 200, 0}); // the pointer is on the panel now
    w.frames(1);
    EXPECT_EQ(counts().layouts, before + 1);
    EXPECT_EQ(uiHitTest(w.world(), {200, 170}), panel);
    EXPECT_EQ(w->input().pointerOverUi(), true);
}

// Nodes that only move (a bobbing hint, a label kept over a point of the world) are placed again
// with what is under them; the lists must be bit for bit what a whole layout makes.
TEST(UiLayoutCache, NodesThatOnlyMoveArePlacedAgainAsAWholeLayoutWouldPlaceThem) {
    struct Case {
        const char* what;
        std::function<void(UiScene&)> change;
    };
    const Case cases[] = {
        {"a leaf moved",
         [](auto& t) {
             t.label->setLocalPosition({7.5f, -3, 0});
         }},
        {"a parent moved and turned, its children with it",
         [](auto& t) {
             t.panel->setLocalPosition({33.25f, 61, 0});
             t.panel->setLocalRotation(Quaternion::euler({0, 0, 20}));
         }},
        {"a parent scaled flat (no inverse) and a child moved",
         [](auto& t) {
             // A zero x scale flattens the panel and what is below it, so no inverse transform
             // exists. Moving the button as well checks placement under such a parent.
             t.panel->setLocalScale({0, 1, 1});
             t.button->setLocalPosition({10, 10, 0});
         }},
        {"a node moved and a sibling subtree moved too",
         [](auto& t) {
             // Two separate branches change in the same frame, and this must still count as one
             // layout.
             t.button->setLocalScale({1.5f, 0.5f, 1});
             t.other->setLocalPosition({500, 400, 0});
         }},
    };
    struct Placed {
        const Node* node;
        Affine2 toOutput, fromOutput;
        bool invertible;
        Rect rect;
        Vector3 localPosition;
    };
    // Copies the values out, since the later full layout may replace the lists being read. The
    // node's local position is taken too, because layout writes it as well as the lists.
    auto placed = [](UiScene& t) {
        std::vector<Placed> out;
        for (const UiCanvasLayout* c : t.events().layouts())
            for (const UiLaidOut& e : c->nodes)
                out.push_back(
                    {e.node, e.toOutput, e.fromOutput, e.invertible, e.rect, e.node->localPosition()});
        return out;
    };
    // Comparing bytes is stricter than comparing floats: 0 and -0 differ here, and so does a
    // rounding error in the last bit. It is applied to single fields, so gaps between the members
    // of Placed do not matter.
    auto bits = [](const auto& v) {
        std::vector<unsigned char> b(sizeof v);
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene t;
        const std::uint64_t before = t.counts().layouts;
        c.change(t);
        t.w.frames(1);
        EXPECT_EQ(t.counts().layouts, before + 1);
        const std::vector<Placed> moved = placed(t);
        t.w->hierarchyChanged(); // the next frame lays everything out from scratch
        t.w.frames(1);
        const std::vector<Placed> whole = placed(t);
        ASSERT_EQ(moved.size(), whole.size());
        for (size_t i = 0; i < moved.size(); ++i) {
            SCOPED_TRACE(whole[i].node->name());
            EXPECT_EQ(moved[i].node, whole[i].node);
            EXPECT_EQ(moved[i].invertible, whole[i].invertible);
            EXPECT_EQ(bits(moved[i].toOutput), bits(whole[i].toOutput));
            // Without an inverse, fromOutput has no meaningful value to compare; the invertible
            // flags have already been matched.
            if (whole[i].invertible) {
                EXPECT_EQ(bits(moved[i].fromOutput), bits(whole[i].fromOutput));
            }
            EXPECT_EQ(bits(moved[i].rect), bits(whole[i].rect));
            EXPECT_EQ(bits(moved[i].localPosition), bits(whole[i].localPosition));
        }
    }
}

TEST_F(UiLayoutCacheTest, GroupValuesWrittenIntoTheirFieldsReachTheLaidOutNodesBelow) {
    auto* group = panel->addComponent<CanvasGroup>();
    // This frame absorbs the layout caused by adding the component, so the first row counts its
    // own change alone.
    w.frames(1);
    auto laidOut = [&](const Node* n) -> const UiLaidOut* {
        for (const UiCanvasLayout* c : events().layouts())
            for (const UiLaidOut& e : c->nodes)
                if (e.node == n) return &e;
        return nullptr;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        float alpha;
        bool interactable;
    } cases[] = {
        {"alpha", [&] { group->alpha = 0.25f; }, 0.25f, true},
        {"not interactable", [&] { group->interactable = false; }, 0.25f, false},
        {"both back", [&] { group->alpha = 1, group->interactable = true; }, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = counts().layouts;
        c.change();
        w.frames(2);
        EXPECT_EQ(counts().layouts, before + 1);
        // Looked up again after the frames of each row, as the pointer leads into the layout's own
        // list. The label is two levels below the group, so the values have to pass through the
        // button.
        const UiLaidOut* e = laidOut(label);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->alpha, c.alpha);
        EXPECT_EQ(e->interactable, c.interactable);
    }
}

TEST_F(UiLayoutCacheTest, RaycastFlagsWrittenIntoTheirFieldsChangeWhatTheStillPointerIsOver) {
    EXPECT_TRUE(w->input().pointerOverUi());
    for (bool target : {false, true}) {
        // Both flags are switched together because the panel lies under the button: with the
        // button's alone off, the pointer would still be over the UI.
        button->getComponent<Image>()->raycastTarget = target;
        panel->getComponent<Image>()->raycastTarget = target;
        w.frames(1);
        EXPECT_EQ(w->input().pointerOverUi(), target);
    }
}

TEST_F(UiLayoutCacheTest, ActivityGroupsRaycastFlagsAndCanvasOrderChangeWhatIsHit) {
    const Vector2 at{200, 170};
    Node* cover = makeCanvas(w, "Cover", -1);
    // The sheet fills the screen, so whether it or the button is hit depends on canvas order
    // alone.
    makeBox(w, cover, "Sheet", {0, 0, 1280, 720});
    w.frames(1);
    EXPECT_EQ(uiHitTest(w.world(), at), button); // the cover is below
    cover->getComponent<Canvas>()->sortingOrder = 5;
    w.frames(1);
    EXPECT_EQ(uiHitTest(w.world(), at)->name(), "Sheet");
    cover->setActive(false);
    w.frames(1);
    EXPECT_EQ(uiHitTest(w.world(), at), button);
    button->getComponent<Image>()->raycastTarget = false;
    w.frames(1);
    EXPECT_EQ(uiHitTest(w.world(), at), panel);
    // The button's own flag is already off, so taking the panel out through its group leaves
    // nothing under the point. Later steps build on earlier ones: when the group blocks again, the
    // panel is hit and not the button.
    panel->addComponent<CanvasGroup>()->blocksRaycasts = false;
    w.frames(1);
    EXPECT_EQ(uiHitTest(w.world(), at), nullptr);
    EXPECT_FALSE(w->input().pointerOverUi());
    panel->getComponent<CanvasGroup>()->blocksRaycasts = true;
    w.frames(1);
    EXPECT_EQ(uiHitTest(w.world(), at), panel);
    EXPECT_TRUE(w->input().pointerOverUi());
}

} // namespace
