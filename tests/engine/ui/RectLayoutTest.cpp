/*
 * Places rectangles by anchors, pivot, offset and size and compares where they land with positions
 * worked out by hand. The canvas scales a 1280x720 layout to the real screen, so many cases are
 * checked at that size and again at twice the size. Layout numbers are in canvas units, screenRect
 * gives pixels, and worldCorners gives world positions for a canvas that stands in the scene. The
 * tests also cover the way back, where moving a node changes its anchored position.
 */
#include "engine/ui/UiQuery.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

// Compares within a hundredth of a pixel, as scaling and rotation leave small float errors.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// The anchors are fractions of the parent's rect, and position is the pivot's offset from them.
// Size is added to the span between the anchors: with anchors at 0 and 1 on a 1280 wide parent,
// -20 gives a width of 1260. The tests fill this with bare braces, so the order of the members
// matters.
struct Layout {
    Vector2 anchorMin, anchorMax, pivot, position, size;
};

RectLayout* place(TestWorld& w, Node* parent, const Layout& l) {
    Node* n = w.node("n", parent);
    auto* r = n->addComponent<RectLayout>();
    r->anchorMin = l.anchorMin;
    r->anchorMax = l.anchorMax;
    r->pivot = l.pivot;
    r->sizeDelta = l.size;
    r->setAnchoredPosition(l.position);
    return r;
}

} // namespace

// Anchors and pivots measure from the top-left corner, y down; the canvas scales with the screen.
TEST(RectLayout, AnchorsPivotAndScalingAtTwoScreenSizes) {
    // Bottom-right, for example: the pivot is the rect's own lower right corner, 10 units in from
    // the screen's, so the left edge is 1280 - 10 - 100 = 1170 and the top 720 - 10 - 50 = 660.
    // For the top strip the pivot is the lower edge, and an offset of 80 with a height of 80 puts
    // the top at 0.
    struct Case {
        const char* name;
        Layout layout;
        Rect at720, at1440; // screen rects at 1280x720 (scale 1) and 2560x1440 (scale 2)
    } cases[] = {
        {"centred",
         {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}},
         {590, 335, 100, 50},
         {1180, 670, 200, 100}},
        {"top-left", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}, {20, 40, 200, 100}},
        {"bottom-right",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
         {1170, 660, 100, 50},
         {2340, 1320, 200, 100}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}},
         {10, 10, 1260, 700},
         {20, 20, 2520, 1400}},
        {"top strip, pivot below",
         {{0, 0}, {1, 0}, {.5f, 1}, {0, 80}, {0, 80}},
         {0, 0, 1280, 80},
         {0, 0, 2560, 160}},
    };
    for (auto& c : cases) {
        TestWorld w;
        RectLayout* r = place(w, makeCanvas(w, "Canvas"), c.layout);
        Rect got;
        ASSERT_TRUE(uiScreenRect(r->node(), got));
        expectRect(got, c.at720, std::string(c.name) + " at 720");
        w->input().setScreenSize({2560, 1440});
        // The rect follows a new screen size at once; the node's position, checked below, is read
        // after a frame.
        expectRect(r->screenRect(), c.at1440, std::string(c.name) + " at 1440");
        // After a frame the node's own position is the pivot on screen, for code that moves nodes.
        w.frames(1);
        Vector3 p = r->node().position();
        const Rect& s = c.at1440;
        EXPECT_NEAR(p.x, s.x + s.width * c.layout.pivot.x, 0.01f) << c.name;
        EXPECT_NEAR(p.y, s.y + s.height * c.layout.pivot.y, 0.01f) << c.name;
    }
}

// The blend between the two ratios is geometric. At 2560x720 the width ratio is 2 and the height
// ratio 1, so a match of 0.5 gives the square root of 2, about 1.41, and not the average 1.5.
TEST(RectLayout, ScaleFactorMatchesWidthOrHeight) {
    struct Case {
        Vector2 screen;
        float match, scale;
    } cases[] = {{{1280, 720}, 0.5f, 1},
                 {{2560, 1440}, 0.5f, 2},
                 {{2560, 720}, 0, 2},
                 {{2560, 720}, 1, 1},
                 {{2560, 720}, 0.5f, std::sqrt(2.0f)}};
    for (auto& c : cases) {
        TestWorld w;
        auto* canvas = makeCanvas(w, "Canvas")->getComponent<Canvas>();
        canvas->matchWidthOrHeight = c.match;
        w->input().setScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(RectLayout, NestedRectsRotationAndScale) {
    TestWorld w;
    Node* canvas = makeCanvas(w, "Canvas");
    RectLayout* panel = place(w, canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    // Anchored to the panel's top-right corner.
    RectLayout* badge = place(w, &panel->node(), {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50}});
    expectRect(badge->screenRect(), {250, 100, 50, 50}, "badge");
    // Scale and rotation turn about the pivot: a quarter turn of a 200x100 panel about its centre.
    panel->pivot = {.5f, .5f};
    // With the pivot now in the middle, the offset has to be the centre, 100 + 100 and 100 + 50,
    // to keep the panel where it was.
    panel->setAnchoredPosition({200, 150});
    panel->node().setLocalEulerAngles({0, 0, 90});
    // A turned rect is reported by its upright bounds: 100 wide and 200 high about the centre
    // (200, 150).
    expectRect(panel->screenRect(), {150, 50, 100, 200}, "turned panel");
    panel->node().setLocalEulerAngles({0, 0, 0});
    panel->node().setLocalScale({2, 2, 1});
    expectRect(panel->screenRect(), {0, 50, 400, 200}, "doubled panel");
    // Doubled, the panel spans x 0 to 400 and y 50 to 250. This point lies outside its unscaled
    // rect, so the hit test must take the scale into account.
    EXPECT_TRUE(panel->containsScreenPoint({395, 245}));
    EXPECT_FALSE(panel->containsScreenPoint({405, 150}));

    Rect none;
    EXPECT_FALSE(uiScreenRect(*canvas->parent(), none)) << "no RectLayout, no rect";
}

// Code that moves a node (a dragged picture) moves its anchored position with it; a new screen
// size keeps the anchored position.
TEST(RectLayout, MovingTheNodeMovesTheAnchoredPosition) {
    TestWorld w;
    RectLayout* r =
        place(w, makeCanvas(w, "Canvas"), {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}});
    w.frames(1);
    r->node().setPosition({740, 400, 0});
    // The anchor is the screen's centre, (640, 360), so the node's new position is 100 right of it
    // and 40 below.
    EXPECT_NEAR(r->anchoredPosition().x, 100, 1e-3f);
    EXPECT_NEAR(r->anchoredPosition().y, 40, 1e-3f);
    expectRect(r->screenRect(), {690, 350, 100, 100}, "moved");
    w->input().setScreenSize({2560, 1440});
    w.frames(1);
    EXPECT_NEAR(r->anchoredPosition().x, 100, 1e-3f);
    // The offset doubles with the scale: the centre moves to (1280 + 200, 720 + 80), and half the
    // size of 200 is taken off. The node's position from the old screen must not be read back as
    // another move.
    expectRect(r->screenRect(), {1380, 700, 200, 200}, "moved, then resized");
}

TEST(RectLayout, WorldCanvasCornersFollowItsNode) {
    TestWorld w;
    Node* bubble = w.node("Bubble");
    bubble->addComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    bubble->addComponent<RectLayout>()->sizeDelta = {200, 100};
    bubble->setLocalPosition({0, 2, 5});
    bubble->setLocalScale({0.01f, 0.01f, 0.01f});
    auto corners = bubble->getComponent<RectLayout>()->worldCorners();
    // A scale of 0.01 makes 200x100 units 2 by 1 in the world, centred on the node at (0, 2, 5).
    // World y points up while layout y points down, so the top corners have the larger y.
    const Vector3 want[4] = {{-1, 2.5f, 5}, {1, 2.5f, 5}, {1, 1.5f, 5}, {-1, 1.5f, 5}}; // top-left first
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, want[i].x, 1e-4f) << i;
        EXPECT_NEAR(corners[i].y, want[i].y, 1e-4f) << i;
        EXPECT_NEAR(corners[i].z, want[i].z, 1e-4f) << i;
    }
    // A line of text at the top of the bubble lies in its upper half.
    RectLayout* line = place(w, bubble, {{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 20}});
    auto lc = line->worldCorners();
    EXPECT_NEAR(lc[0].y, 2.5f, 1e-4f);
    // Corner 3 is the bottom-left one; 20 units are 0.2 in the world, down from the top edge at
    // 2.5.
    EXPECT_NEAR(lc[3].y, 2.3f, 1e-4f);
    Rect none;
    EXPECT_FALSE(uiScreenRect(line->node(), none)) << "world-space nodes have no screen rect";
}

TEST(RectLayout, CopiesKeepTheirLayout) {
    TestWorld w;
    Node* canvas = makeCanvas(w, "Canvas");
    RectLayout* r = place(w, canvas, {{1, 0}, {1, 0}, {1, 0}, {-20, 30}, {64, 48}});
    w.frames(1);
    Node* copy = w->instantiate(r->node(), canvas);
    ASSERT_NE(copy->getComponent<RectLayout>(), nullptr);
    // The right edge is 1280 - 20 = 1260, less the width of 64. It is checked before any frame has
    // run, and again after one in case the first layout pass shifts the copy.
    expectRect(copy->getComponent<RectLayout>()->screenRect(), {1196, 30, 64, 48}, "copy");
    w.frames(1);
    expectRect(copy->getComponent<RectLayout>()->screenRect(), {1196, 30, 64, 48}, "copy after a frame");
}
