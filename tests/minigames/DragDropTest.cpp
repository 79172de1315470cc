#include "engine/anim/Animator.hpp"
#include "engine/ui/RectLayout.hpp"
#include "flow/ImageManagment.hpp"
#include "minigames/Draggable.hpp"
#include "minigames/DropZone.hpp"
#include "support/SceneFixture.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::pointerStep;
using candy::test::TestWorld;

namespace {

// A tray at the bottom holding the picture "Obj1" at (390, 610) on a 1280 x 720 screen, and the
// zone above it at (640, 210), whose first place plays for one second, the second for two; the
// zone blends from one to the next for a second.
const char* kPictures = R"({
  "assets": [
    {"id": "p0", "class": "Sprite"}, {"id": "p1", "class": "Sprite"},
    {"id": "p2", "class": "Sprite"}, {"id": "p3", "class": "Sprite"},
    {"id": "zoneCtl", "class": "AnimatorController", "fields": {
      "parameters": [{"name": "next", "type": "Trigger"}],
      "layers": [{"name": "Base", "entry": "Place1", "states": [{"name": "Place1"},
          {"name": "Place2", "clip": {"length": 2, "tracks": []}}],
        "transitions": [{"from": "*", "to": "Place2", "duration": 1,
                         "conditions": [{"parameter": "next", "mode": "If"}]}]}]}}],
  "nodes": [{"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    {"id": "tray", "name": "Tray", "components": [
      {"class": "RectLayout", "fields": {"anchoredPosition": [0, 250], "sizeDelta": [800, 200]}},
      {"class": "Image"},
      {"class": "ImageManagment", "fields": {"image1": "#obj/Image", "all_images": ["#p0", "#p1", "#p2", "#p3"],
                                             "levelComplete": "#done"}}],
     "children": [{"id": "obj", "name": "Obj1", "components": [
       {"class": "RectLayout", "fields": {"anchoredPosition": [-250, 0], "sizeDelta": [150, 150]}},
       {"class": "Image"}, {"class": "Draggable", "fields": {"speed": 20}}]}]},
    {"id": "zone", "name": "DropZone", "components": [
      {"class": "RectLayout", "fields": {"anchoredPosition": [0, -150], "sizeDelta": [200, 200]}},
      {"class": "Image"}, {"class": "Animator", "fields": {"controller": "#zoneCtl"}},
      {"class": "DropZone", "fields": {"im": "#tray/ImageManagment", "anim": "#zone/Animator"}}]},
    {"id": "done", "name": "Done", "active": false}]}]
})";

const Vector2 kHome{390, 610};
const Vector2 kZone{640, 210};

struct Pictures {
    TestWorld w;
    Pictures() {
        candy::test::loadSceneText(w, kPictures);
        w.frames(1);
    }
    Node* picture() { return w->find("Obj1"); }
    ImageManagment& queue() { return *w->find("Tray")->getComponent<ImageManagment>(); }
    Animator& zone() { return *w->find("DropZone")->getComponent<Animator>(); }
    Vector2 anchored() { return picture()->getComponent<RectLayout>()->anchoredPosition(); }
    // Presses on the picture, moves the finger to `to` over a few frames and lets go there.
    void drag(Vector2 to) {
        pointerStep(w, kHome, true);
        for (int k = 1; k <= 6; ++k)
            pointerStep(w, kHome + (to - kHome) * (static_cast<float>(k) / 6), true);
        pointerStep(w, to, false);
    }
    size_t lines(const std::string& text) {
        size_t n = 0;
        for (auto& e : w.log().entries())
            n += e.text == text;
        return n;
    }
};

} // namespace

TEST(DragDrop, CountsOnlyOnceTheZoneAnimationHasPlayedThroughAndIsNotBlending) {
    Pictures s;
    EXPECT_EQ(s.queue().currIndex, 0);
    // The zone's first animation has not played through yet.
    s.drag(kZone);
    EXPECT_EQ(s.lines("Wrong Move"), 1u);
    EXPECT_EQ(s.queue().currIndex, 0);
    EXPECT_EQ(s.zone().currentStateName(), "Place1");

    s.w.seconds(1);
    s.drag(kZone);
    EXPECT_EQ(s.lines("Wow You got me this time"), 1u);
    EXPECT_EQ(s.queue().currIndex, 1);
    // Once the picture is home again the zone is still blending to its next place, though the
    // place it leaves has long played through.
    s.w.seconds(0.55);
    EXPECT_TRUE(s.zone().isInTransition(0));
    s.drag(kZone);
    EXPECT_EQ(s.lines("Wrong Move"), 2u);
    // Blended, but the next place has not played through yet.
    s.w.seconds(0.5);
    EXPECT_FALSE(s.zone().isInTransition(0));
    s.drag(kZone);
    EXPECT_EQ(s.lines("Wrong Move"), 3u);
    EXPECT_EQ(s.queue().currIndex, 1);
    s.w.seconds(1);
    s.drag(kZone);
    EXPECT_EQ(s.lines("Wow You got me this time"), 2u);
    EXPECT_EQ(s.queue().currIndex, 2);
}

TEST(DragDrop, OnlyTheNodeNamedExactlyObj1Counts) {
    for (const char* name : {"obj1", "OBJ1", "Obj1 ", "Obj2", "Obj1"}) {
        SCOPED_TRACE(name);
        Pictures s;
        s.picture()->setName(name);
        s.w.seconds(1.5);
        s.drag(kZone);
        bool counts = std::string(name) == "Obj1";
        EXPECT_EQ(s.lines("Wow You got me this time"), counts ? 1u : 0u);
        EXPECT_EQ(s.lines("Wrong Move"), counts ? 0u : 1u);
        EXPECT_EQ(s.queue().currIndex, counts ? 1 : 0);
    }
}

TEST(DragDrop, ThePictureFollowsTheFingerThenFliesHomeInHalfASecondWhateverTheDrop) {
    Pictures s;
    s.w.seconds(1.5);
    // Let go away from the zone: nothing is logged, the picture flies home all the same.
    pointerStep(s.w, kHome, true);
    pointerStep(s.w, {500, 500}, true);
    pointerStep(s.w, {900, 400}, true);
    EXPECT_NEAR(s.picture()->position().x, 900, 1e-3);
    EXPECT_NEAR(s.picture()->position().y, 400, 1e-3);
    EXPECT_FALSE(s.picture()->getComponent<Image>()->raycastTarget);
    pointerStep(s.w, {900, 400}, false);
    EXPECT_TRUE(s.picture()->getComponent<Image>()->raycastTarget);
    EXPECT_EQ(s.w.log().size(), 0u);
    // Linear: about halfway after a quarter of a second, (-250, 0) in the tray at the end.
    Vector2 from{900 - 640, 400 - 610}, home{-250, 0};
    s.w.frames(14);
    Vector2 mid = s.anchored();
    EXPECT_NEAR(mid.x, (from.x + home.x) / 2, 12);
    EXPECT_NEAR(mid.y, (from.y + home.y) / 2, 12);
    s.w.frames(16);
    EXPECT_NEAR(s.anchored().x, home.x, 1e-3);
    EXPECT_NEAR(s.anchored().y, home.y, 1e-3);
    // A counted drop flies home too (the queue shows the next picture on it).
    s.drag(kZone);
    EXPECT_EQ(s.lines("Wow You got me this time"), 1u);
    s.w.seconds(0.5);
    EXPECT_NEAR(s.anchored().x, home.x, 1e-3);
    EXPECT_NEAR(s.anchored().y, home.y, 1e-3);
}

TEST(DragDrop, APictureCaughtOnItsWayHomeStaysWithTheFinger) {
    Pictures s;
    pointerStep(s.w, kHome, true);
    pointerStep(s.w, {700, 300}, true);
    pointerStep(s.w, {700, 300}, false);
    s.w.frames(10);
    Vector3 caught = s.picture()->position();
    pointerStep(s.w, {caught.x, caught.y}, true);
    for (int k = 1; k <= 10; ++k)
        pointerStep(s.w, {caught.x + 5.0f * k, caught.y}, true);
    EXPECT_NEAR(s.picture()->position().x, caught.x + 50, 1e-3);
    EXPECT_NEAR(s.picture()->position().y, caught.y, 1e-3);
}

TEST(DragDrop, ADropOfSomethingThatIsNoDraggablePictureIsIgnored) {
    Pictures s;
    s.w.seconds(1.5);
    Node* other = s.w.node("Sticker");
    PointerEvent ev;
    ev.dragged = other;
    s.w->find("DropZone")->getComponent<DropZone>()->onDrop(ev);
    ev.dragged = nullptr;
    s.w->find("DropZone")->getComponent<DropZone>()->onDrop(ev);
    EXPECT_EQ(s.w.log().size(), 0u);
    EXPECT_EQ(s.queue().currIndex, 0);
}
