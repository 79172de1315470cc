/*
 * Moves a character to places where its speech bubble would leave the allowed part of the screen
 * and checks where the bubble ends up. Two things are measured: the bubble's corners projected to
 * the screen, and its local position under the character, which moving the character alone does
 * not change. The resting place (0, 2.45, 0) stands in the scene text and again in the checks, so
 * both must change together.
 */
#include "engine/camera/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectLayout.hpp"
#include "flow/ThoughtBouble.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A character with the speech bubble of the shared character model (3.4 x 1.7 m over its head),
// seen by a camera 10 m away.
const char* kScene = R"({
  "nodes": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -10]},
     "components": [{"class": "Camera"}]},
    {"name": "Kid", "children": [{"name": "Bubble",
      "transform": {"position": [0, 2.45, 0], "scale": [0.01, 0.01, 0.01]},
      "components": [{"class": "Canvas", "fields": {"renderMode": "World"}},
        {"class": "RectLayout", "fields": {"sizeDelta": [340, 170]}},
        {"class": "CanvasGroup"}, {"class": "ThoughtBouble"}]}]}]
})";

// The limits start inverted, so the first corner folded in replaces all four.
struct Bounds {
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
};

Bounds onScreen(TestWorld& w) {
    Camera* cam = Camera::main(w.world());
    Bounds b;
    for (const Vector3& c : w->find("Kid/Bubble")->getComponent<RectLayout>()->worldCorners()) {
        const Vector3 p = cam->worldToScreenPoint(c);
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

} // namespace

TEST(BubbleOnScreen, ABubblePastAnEdgeOrUnderTheTitleSlidesInAndGoesBackWhenThereIsRoom) {
    struct Case {
        const char* where;
        Vector3 kid;
        bool slides;
    } cases[] = {
        {"in the middle", {0, 0, 0}, false},
        {"high up, the bubble under the title", {0, 3.4f, 0}, true},
        {"far up, the bubble off the top", {0, 6, 0}, true},
        {"at the left edge", {-8.5f, 0, 0}, true},
        {"at the right edge", {8.5f, -1, 0}, true},
        {"low down, the bubble over its own feet", {0, -6.5f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TestWorld w;
        candy::test::loadSceneText(w, kScene);
        Node* kid = w->find("Kid");
        Node* bubble = w->find("Kid/Bubble");
        kid->setPosition(c.kid);
        w.frames(2);
        float x, y, width, height;
        Camera::main(w.world())->pixelRect(x, y, width, height);
        const Bounds b = onScreen(w);
        // Allowed are 2% to 98% of the width and 21% to 98% of the height, with half a pixel of
        // slack: in a view 1000 pixels high, y may run from 209.5 to 980.5.
        EXPECT_GE(b.minX, 0.02f * width - 0.5f);
        EXPECT_LE(b.maxX, 0.98f * width + 0.5f);
        EXPECT_GE(b.minY, 0.21f * height - 0.5f);
        EXPECT_LE(b.maxY, 0.98f * height + 0.5f);
        EXPECT_EQ(bubble->localPosition() != Vector3(0, 2.45f, 0), c.slides);
        // Back in the middle, it is over the character again.
        kid->setPosition({0, 0, 0});
        // One frame is enough for the return: the slide is dropped at once, not eased out.
        w.frames(1);
        EXPECT_EQ(bubble->localPosition(), Vector3(0, 2.45f, 0));
    }
}

TEST(BubbleOnScreen, AHiddenBubbleOrOneLeftWhereItIsStaysOverTheCharacter) {
    TestWorld w;
    candy::test::loadSceneText(w, kScene);
    Node* bubble = w->find("Kid/Bubble");
    // At this height the bubble slides in the test above, so staying put here comes from the alpha
    // of 0 and, later, from keepOnScreen being off.
    w->find("Kid")->setPosition({0, 6, 0});
    bubble->getComponent<CanvasGroup>()->alpha = 0; // closed
    w.frames(2);
    EXPECT_EQ(bubble->localPosition(), Vector3(0, 2.45f, 0));
    bubble->getComponent<CanvasGroup>()->alpha = 1;
    bubble->getComponent<ThoughtBouble>()->keepOnScreen = false;
    w.frames(2);
    EXPECT_EQ(bubble->localPosition(), Vector3(0, 2.45f, 0));
    // Moved by the level while it slides, the bubble takes its new place as its own.
    bubble->getComponent<ThoughtBouble>()->keepOnScreen = true;
    w.frames(1);
    // The bubble must really be slid when the level moves it, or the last check would not show
    // that the new place replaces the old resting height of 2.45.
    ASSERT_NE(bubble->localPosition(), Vector3(0, 2.45f, 0));
    bubble->setLocalPosition({0, 2, 0});
    w->find("Kid")->setPosition({0, 0, 0});
    w.frames(1);
    EXPECT_EQ(bubble->localPosition(), Vector3(0, 2, 0));
}
