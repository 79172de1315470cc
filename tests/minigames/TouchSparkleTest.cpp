/*
 * Presses, drags and lifts a pointer over a small canvas scene and checks that TouchSparkle moves
 * its sparkle node to where a press lands and sets off its animation. The scene is loaded and one
 * frame runs before pointerStep feeds in the pointer states. Their order matters: the last press
 * counts as a new touch only because the one before it was released.
 */
#include "engine/anim/Animator.hpp"
#include "support/SceneFixture.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::pointerStep;
using candy::test::TestWorld;

namespace {

// Both anchors sit at the corner (0, 0), so the sparkle's position can be compared directly with
// the pointer's coordinates.
const char* kSparkle = R"({
  "assets": [{"id": "ctl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "pop", "type": "Trigger"}],
    "layers": [{"name": "Base", "entry": "Hidden", "states": [{"name": "Hidden"}, {"name": "Pop"}],
      "transitions": [{"from": "*", "to": "Pop", "conditions": [{"parameter": "pop", "mode": "If"}]}]}]}}],
  "nodes": [{"name": "Touches", "components": [{"class": "Canvas"}, {"class": "TouchSparkle", "fields": {"sparkle": "#s"}}],
    "children": [{"id": "s", "name": "Sparkle", "components": [
      {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0]}},
      {"class": "Animator", "fields": {"controller": "#ctl"}}]}]}]
})";

} // namespace

TEST(TouchSparkle, PopsUpWhereEveryTouchComesDown) {
    TestWorld w;
    candy::test::loadSceneText(w, kSparkle);
    w.frames(1);
    Node* s = w->find("Sparkle");
    auto* anim = s->getComponent<Animator>();
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    pointerStep(w, {300, 200}, true);
    EXPECT_EQ(s->position(), Vector3(300, 200, 0));
    EXPECT_EQ(anim->currentStateName(), "Pop");
    // A finger held and moved is the same touch: the sparkle stays where it came down.
    pointerStep(w, {500, 260}, true);
    pointerStep(w, {500, 260}, false);
    EXPECT_EQ(s->position(), Vector3(300, 200, 0));
    pointerStep(w, {900, 600}, true);
    EXPECT_EQ(s->position(), Vector3(900, 600, 0));
}
