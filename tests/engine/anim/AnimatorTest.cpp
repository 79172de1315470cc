/*
 * Steps an Animator through small JSON scenes and checks the state it reports and the values it
 * writes to nodes after an exact number of frames. The tests share one path: build a fresh scene,
 * set a parameter or play a state, step the world, then read the animator and the hand. A
 * parameter takes effect in the next stepped frame, not at the call. The world steps 60 frames a
 * second, so times in the controllers turn into frame counts: a blend of 0.25 s is 15 frames.
 */
#include "engine/anim/Animator.hpp"
#include "AnimScene.hpp"
#include "engine/core/Input.hpp"
#include "engine/scene/ActionList.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectLayout.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A kid with a hand: Idle by default; "show" blends into a half-second Show that returns to Idle
// at its end; "isWaving" blends into a looping Wave from any state; Speed_f walks; mood 3 is happy.
const char* kKid = R"({
  "assets": [
    {"id": "wave", "class": "AnimationClip", "fields": {"length": 1, "loop": true, "tracks": [
      {"path": "Hand", "property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [90, 0, 0]}]}]}},
    {"id": "kid", "class": "AnimatorController", "fields": {
      "parameters": [{"name": "show", "type": "Trigger"}, {"name": "isWaving", "type": "Bool"},
                     {"name": "Speed_f", "type": "Float"}, {"name": "mood", "type": "Int", "default": 2}],
      "layers": [{"name": "Base", "entry": "Idle",
        "states": [
          {"name": "Idle"},
          {"name": "Show", "clip": {"length": 0.5, "tracks": [
            {"path": "Hand", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 2, 0]}]}]}},
          {"name": "Wave", "clip": "#wave"},
          {"name": "Walk", "moveParameter": "Speed_f", "moveFactor": 1.5},
          {"name": "Pose", "clip": {"length": 0.5, "tracks": [
            {"path": "Hand", "property": "localScale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [2, 2, 2]}]}]}},
          {"name": "Happy"}],
        "transitions": [
          {"from": "Idle", "to": "Show", "duration": 0.25, "conditions": [{"parameter": "show", "mode": "If"}]},
          {"from": "Show", "to": "Idle", "hasExitTime": true, "exitTime": 1},
          {"from": "*", "to": "Wave", "duration": 0.1, "conditions": [{"parameter": "isWaving", "mode": "If"}]},
          {"from": "Wave", "to": "Idle", "conditions": [{"parameter": "isWaving", "mode": "IfNot"}]},
          {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed_f", "mode": "Greater", "threshold": 0.01}]},
          {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed_f", "mode": "Less", "threshold": 0.01}]},
          {"from": "Idle", "to": "Happy", "conditions": [{"parameter": "mood", "mode": "Equals", "threshold": 3}]}]}]}}
  ],
  "nodes": [
    {"name": "Kid", "transform": {"rotation": [0, 90, 0]},
     "components": [{"class": "Animator", "fields": {"controller": "#kid"}}],
     "children": [{"name": "Hand"}]}
  ]
})";

// A fresh world holding the scene above. Both pointers refer to objects in `w` and stay null if
// the scene did not load or lacks the node.
struct Kid {
    TestWorld w;
    Animator* anim = nullptr;
    Node* hand = nullptr;
    Kid() {
        std::string error = candy::test::loadScene(w, kKid);
        // A fatal assertion cannot be used in a constructor, so a failed load is recorded here and
        // the pointers are left null for the test to find.
        EXPECT_EQ(error, "");
        Node* kid = w->find("Kid");
        if (!kid) return;
        anim = kid->getComponent<Animator>();
        hand = kid->findChild("Hand");
    }
};

} // namespace

TEST(Animator, TransitionsOnTriggerBoolFloatAndIntConditions) {
    // `frames` counts from the act. Frame 1 takes the transition and starts the blend at zero, so
    // the 15 frames of 0.25 s end in frame 16: at 15 the machine still reports Idle going to Show,
    // at 16 Show alone. The 0.1 s blend into Wave is 6 frames and is over at 7. A transition
    // without a duration switches within frame 1.
    struct Case {
        const char* name;
        std::function<void(Animator&)> act;
        int frames;
        const char* current;
        const char* next; // "" when not in a transition
    } cases[] = {
        {"trigger starts a blend", [](Animator& a) { a.setTrigger("show"); }, 1, "Idle", "Show"},
        {"trigger blend lasts 0.25 s", [](Animator& a) { a.setTrigger("show"); }, 15, "Idle", "Show"},
        {"trigger blend ends", [](Animator& a) { a.setTrigger("show"); }, 16, "Show", ""},
        {"bool from any state", [](Animator& a) { a.setBool("isWaving", true); }, 1, "Idle", "Wave"},
        {"bool blend ends after 0.1 s", [](Animator& a) { a.setBool("isWaving", true); }, 7, "Wave", ""},
        {"float above threshold, no blend", [](Animator& a) { a.setFloat("Speed_f", 1); }, 1, "Walk", ""},
        {"float below threshold", [](Animator& a) { a.setFloat("Speed_f", 0.005f); }, 3, "Idle", ""},
        {"int equals", [](Animator& a) { a.setInt("mood", 3); }, 1, "Happy", ""},
        {"int differs", [](Animator& a) { a.setInt("mood", 4); }, 3, "Idle", ""},
        {"nothing set", [](Animator&) {}, 30, "Idle", ""},
    };
    // Set before the first frame, and after the machine has sat still in Idle for a while.
    for (int still : {0, 20})
        for (auto& c : cases) {
            // A new kid for each case, so no parameter, trigger or state time carries over from
            // the one before.
            Kid k;
            ASSERT_NE(k.anim, nullptr);
            k.w.frames(still);
            c.act(*k.anim);
            k.w.frames(c.frames);
            EXPECT_EQ(k.anim->currentStateName(), c.current) << c.name << " after " << still;
            EXPECT_EQ(k.anim->nextStateInfo().name, c.next) << c.name << " after " << still;
            // The flag has to agree with the name: in a transition exactly when a next state is
            // expected.
            EXPECT_EQ(k.anim->isInTransition(), *c.next != '\0') << c.name << " after " << still;
        }
}

TEST(Animator, AnglesTurnedByCodeBetweenFramesAreWrittenAgainEvenWhenThePoseHoldsStill) {
    Kid k;
    k.w.frames(3); // Idle writes the hand's resting angles (Wave animates them) every frame
    const Quaternion rest = k.hand->localRotation();
    // The turn is made once as a quaternion here and once as Euler angles below, as the animator
    // has to notice both ways of setting it.
    k.hand->setLocalRotation(Quaternion::euler({0, 45, 0}));
    k.w.frames(1);
    EXPECT_EQ(k.hand->localRotation(), rest);
    k.hand->setLocalEulerAngles({12, 0, 0});
    k.w.frames(1);
    EXPECT_EQ(k.hand->localRotation(), rest);
    k.anim->setBool("isWaving", true);
    // The blend is over by now and Wave is 29/60 s in, which turns the hand about 43.5 degrees,
    // far from its rest.
    k.w.frames(30);
    EXPECT_NE(k.hand->localRotation(), rest);
    k.anim->setBool("isWaving", false);
    // Wave returns to Idle without a blend, so two frames are enough for the hand to be back at
    // rest exactly.
    k.w.frames(2);
    EXPECT_EQ(k.hand->localRotation(), rest);
}

TEST(Animator, BlendsPosesAndReturnsToRestWhenTheStateEnds) {
    Kid k;
    k.anim->setTrigger("show");
    k.w.frames(7); // blend began in frame 1: 0.1 s in, weight 0.4 toward Show at 0.1 s (y 0.4)
    // Idle rests at y 0, so the blend gives 0.6 * 0 + 0.4 * 0.4 = 0.16.
    EXPECT_NEAR(k.hand->localPosition().y, 0.16f, 1e-4);
    // 16 frames in all, 15 of them since the blend began. Show's own time ran during the blend, so
    // it stands at 0.25 of its 0.5 s: normalized time 0.5 and y 1.
    k.w.frames(9); // blend over: Show alone, 0.25 s in
    EXPECT_FALSE(k.anim->isInTransition());
    EXPECT_NEAR(k.hand->localPosition().y, 1.0f, 1e-4);
    EXPECT_NEAR(k.anim->currentStateInfo().normalizedTime, 0.5f, 1e-4);
    // 15 more frames bring Show to 0.5 s. Its way out has an exit time but no condition and no
    // duration, so Idle takes over at once and puts the hand back.
    k.w.frames(15); // exit time 1 reached: back in Idle, the hand back where it was
    EXPECT_EQ(k.anim->currentStateName(), "Idle");
    EXPECT_EQ(k.hand->localPosition(), Vector3(0, 0, 0));
}

TEST(Animator, TriggerStaysSetUntilOneTransitionConsumesIt) {
    Kid k;
    k.anim->setTrigger("show");
    // A trigger is a flag and not a counter: setting it twice before a frame still starts one
    // transition and leaves nothing behind.
    k.anim->setTrigger("show");
    k.w.frames(1);
    EXPECT_TRUE(k.anim->isInTransition());
    EXPECT_FALSE(k.anim->getBool("show")) << "the transition consumed it";

    // Frame 16, where the blend into Show has just ended.
    k.w.frames(15);
    ASSERT_EQ(k.anim->currentStateName(), "Show");
    k.anim->setTrigger("show"); // nothing in Show tests it: it waits
    // Show is 25/60 s in, short of its 0.5 s, so it has not left yet and the trigger is still
    // waiting.
    k.w.frames(10);
    EXPECT_TRUE(k.anim->getBool("show"));
    EXPECT_EQ(k.anim->currentStateName(), "Show");

    // Show reached its end five frames before this point, so the new blend, 15 frames long, is
    // still running when it is checked.
    k.w.frames(10); // Show ended, Idle took the waiting trigger
    EXPECT_EQ(k.anim->nextStateInfo().name, "Show");
    EXPECT_FALSE(k.anim->getBool("show"));

    k.w.frames(120); // played once more, then rests
    EXPECT_EQ(k.anim->currentStateName(), "Idle");
    EXPECT_FALSE(k.anim->isInTransition());

    k.anim->setTrigger("show");
    // Set and withdrawn before a frame runs, so the machine does not see it.
    k.anim->resetTrigger("show");
    k.w.frames(5);
    EXPECT_EQ(k.anim->currentStateName(), "Idle");
}

// Normalized time is the time in the state divided by the clip's length and is not cut off at 1.
// Pose lasts 30 frames, so 31 frames give 31/30 while the hand holds its last key. Wave lasts 60
// and loops: 75 frames give 1.25, and the hand is a quarter of the way to 90 degrees, at 22.5.
TEST(Animator, NormalisedTimePassesOneOncePlayedThroughAndKeepsCountingWhenLooping) {
    struct Case {
        const char* state;
        int frames;
        float normalized;
        std::function<void(const Node& hand)> check;
    } cases[] = {
        {"Pose", 29, 29 / 30.0f, [](const Node& h) { EXPECT_LT(h.localScale().x, 2.0f); }},
        {"Pose", 31, 31 / 30.0f, [](const Node& h) { EXPECT_EQ(h.localScale(), Vector3(2, 2, 2)); }},
        {"Pose", 60, 2.0f, [](const Node& h) { EXPECT_EQ(h.localScale(), Vector3(2, 2, 2)); }},
        {"Wave", 75, 1.25f, [](const Node& h) { EXPECT_NEAR(h.localEulerAngles().x, 22.5f, 1e-2); }},
    };
    for (auto& c : cases) {
        Kid k;
        k.anim->setBool("isWaving", std::string(c.state) == "Wave"); // else Wave returns to Idle
        // A played state advances in the very next frame, so n frames count as n; a state entered
        // by a transition is one frame behind that. With `isWaving` set, the transition from any
        // state must not restart Wave while it is already playing.
        k.anim->play(c.state);
        k.w.frames(c.frames);
        AnimatorStateInfo info = k.anim->currentStateInfo(0);
        EXPECT_EQ(info.name, c.state);
        EXPECT_NEAR(info.normalizedTime, c.normalized, 1e-4) << c.state << " " << c.frames;
        c.check(*k.hand);
    }
}

TEST(Animator, UnknownParametersAndMismatchedTypesAreIgnored) {
    Kid k;
    // Emptied first, so the size of 0 at the end speaks for the calls below: a name that is not
    // declared is ignored without a log line.
    k.w.log().clear();
    k.anim->setTrigger("Show"); // names are exact
    k.anim->setBool("nope", true);
    k.anim->setFloat("nope", 3);
    k.anim->setBool("Speed_f", true); // a float parameter
    k.anim->setFloat("isWaving", 1);  // a bool parameter
    DecodeContext ctx;
    Json result;
    // The operation itself succeeds for an unknown parameter, so an action list or play script
    // that names one carries on.
    EXPECT_TRUE(callOperation(*k.anim, "SetTrigger", {"nope"}, ctx, result)) << ctx.error();
    EXPECT_TRUE(callOperation(*k.anim, "SetBool", {"isWalking", true}, ctx, result)) << ctx.error();
    k.w.frames(10);
    EXPECT_EQ(k.anim->currentStateName(), "Idle");
    EXPECT_FALSE(k.anim->hasParameter("nope"));
    EXPECT_EQ(k.anim->getFloat("nope"), 0.0f);
    // Had the flag been stored as 1 in this float, it would have passed the 0.01 threshold and
    // sent the kid walking.
    EXPECT_EQ(k.anim->getFloat("Speed_f"), 0.0f);
    EXPECT_EQ(k.anim->getInt("mood"), 2) << "declared default";
    EXPECT_EQ(k.w.log().size(), 0u);
}

TEST(Animator, OperationsAndReadOnlyFieldsServeActionListsAndPlayScripts) {
    Kid k;
    DecodeContext ctx;
    Json result;
    ASSERT_TRUE(callOperation(*k.anim, "SetBool", {"isWaving", true}, ctx, result)) << ctx.error();
    // One frame to start the blend and six to finish it, so the fields read below show Wave with
    // no transition.
    k.w.frames(7);
    ASSERT_TRUE(callOperation(*k.anim, "GetBool", {"isWaving"}, ctx, result)) << ctx.error();
    EXPECT_EQ(result, true);
    const ClassInfo* info = k.anim->classInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->field("stateName")->read(k.anim), "Wave");
    EXPECT_EQ(info->field("inTransition")->read(k.anim), false);
    // The state's name can be read through the class info but not written: the write reports
    // false.
    EXPECT_FALSE(info->field("stateName")->write(k.anim, "Idle", ctx));
}

// The distance is parameter * factor * speed * time, 2 * 1.5 * 1 * 1 = 3 for the first case. Half
// the time scale halves it, speed 2 doubles it to 6, and `unscaledTime` keeps the full 3 even at
// time scale 0.
TEST(Animator, WalksForwardAtParameterTimesFactorOnScaledTime) {
    struct Case {
        float timeScale;
        bool unscaled;
        float speed;
        float distance; // after one second of real time at Speed_f 2 and factor 1.5
    } cases[] = {
        {1, false, 1, 3}, {0.5f, false, 1, 1.5f}, {0, false, 1, 0}, {0, true, 1, 3}, {1, false, 2, 6},
    };
    for (auto& c : cases) {
        Kid k;
        k.w->clock().timeScale = c.timeScale;
        k.anim->unscaledTime = c.unscaled;
        k.anim->speed = c.speed;
        k.anim->setFloat("Speed_f", 2);
        k.w.frames(60);
        // Turned 90 degrees clockwise seen from above, the kid's forward is +x.
        Vector3 p = k.anim->node().position();
        EXPECT_NEAR(p.x, c.distance, 1e-3) << c.timeScale << " " << c.unscaled << " " << c.speed;
        EXPECT_NEAR(p.z, 0, 1e-4);
        // With scaled time at 0 the machine does not evaluate its transitions either, so it stays
        // in Idle although `Speed_f` is above the threshold.
        EXPECT_EQ(k.anim->currentStateName(), c.distance > 0 ? "Walk" : "Idle");
    }
}

// At time scale 0 neither the state's time nor its transitions move. Pose stops at 15 of 30
// frames, normalized time 0.5 and scale 1.5, and has to be found there after 30 paused frames.
TEST(Animator, PausedMachineStandsStillAndResumesWhereItWas) {
    Kid k;
    k.anim->play("Pose");
    k.w.frames(15);
    k.w->clock().timeScale = 0;
    // Set while paused, the flag is kept and not lost: the first frame after the pause starts the
    // blend into Wave.
    k.anim->setBool("isWaving", true);
    k.w.frames(30);
    EXPECT_EQ(k.anim->currentStateName(), "Pose");
    EXPECT_FALSE(k.anim->isInTransition());
    EXPECT_NEAR(k.anim->currentStateInfo().normalizedTime, 0.5f, 1e-4);
    EXPECT_NEAR(k.hand->localScale().x, 1.5f, 1e-4);
    k.w->clock().timeScale = 1;
    k.w.frames(1);
    EXPECT_EQ(k.anim->nextStateInfo().name, "Wave");
}

TEST(Animator, AMachineAtRestKeepsCountingTimeAndWakesForEveryWayItCanBeMoved) {
    struct Case {
        const char* what;
        std::function<void(Kid&)> act;
        const char* state; // after the act and 10 frames
        std::function<void(const Kid&)> check;
    } cases[] = {
        {"nothing", [](Kid&) {}, "Pose",
         [](const Kid& k) {
             // All 100 frames count, 90 before the act and 10 after it, over a clip of 30 frames.
             // Time goes on although the hand has long stopped moving.
             EXPECT_NEAR(k.anim->currentStateInfo().normalizedTime, 100 / 30.0f, 1e-4);
             EXPECT_EQ(k.hand->localScale(), Vector3(2, 2, 2));
         }},
        {"played into another state", [](Kid& k) { k.anim->play("Show"); }, "Show",
         [](const Kid& k) { EXPECT_NEAR(k.hand->localPosition().y, 2 * 10 / 30.0f, 1e-4); }},
        {"a flag that a transition tests", [](Kid& k) { k.anim->setBool("isWaving", true); }, "Wave",
         [](const Kid& k) { EXPECT_NE(k.hand->localRotation(), Quaternion::identity()); }},
        {"its controller taken away and given back",
         [](Kid& k) {
             Ref<AnimatorController> c = k.anim->controller;
             k.anim->controller = nullptr;
             // One frame runs without a controller, so the animator has really lost it before it
             // gets the same one back. It then starts over in the entry state instead of resuming
             // Pose: Idle has no clip and its normalized time reads as seconds, 10/60 after ten
             // frames.
             k.w.frames(1);
             k.anim->controller = c;
         },
         "Idle",
         [](const Kid& k) { EXPECT_NEAR(k.anim->currentStateInfo().normalizedTime, 10 / 60.0f, 1e-4); }},
        {"played into the state it rests in", [](Kid& k) { k.anim->play("Pose"); }, "Pose",
         [](const Kid& k) { EXPECT_LT(k.hand->localScale().x, 2.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kid k;
        ASSERT_NE(k.anim, nullptr);
        k.anim->play("Pose"); // half a second to a scale of 2, then held with nothing to leave it
        // Three times the length of Pose, so the machine has been at rest for a full second when
        // the act comes.
        k.w.frames(90);
        c.act(k);
        k.w.frames(10);
        EXPECT_EQ(k.anim->currentStateName(), c.state);
        c.check(k);
    }
}

TEST(Animator, APoseThatHoldsStillIsStillWrittenOverWhatCodeSetsEachFrame) {
    Kid k;
    k.anim->play("Pose"); // half a second to a scale of 2, then held: nothing leaves the state
    k.w.frames(40);
    EXPECT_EQ(k.hand->localScale(), Vector3(2, 2, 2));
    // One value above the held scale and one below it, each gone after a single frame.
    for (float code : {5.0f, 0.5f}) {
        k.hand->setLocalScale({code, code, code});
        k.w.frames(1);
        EXPECT_EQ(k.hand->localScale(), Vector3(2, 2, 2)) << code;
    }
    k.anim->setBool("isWaving", true); // out of the held pose: the hand rests again, and waves
    // The blend takes 7 of these 10 frames. Wave has no scale track, so the hand goes back to the
    // scale it had in the scene, 1, and not to the 2 it held.
    k.w.frames(10);
    EXPECT_EQ(k.hand->localScale(), Vector3(1, 1, 1));
    // Two samples five frames apart show that the hand is animated again and not held in a new
    // pose.
    const Quaternion waving = k.hand->localRotation();
    k.w.frames(5);
    EXPECT_NE(k.hand->localRotation(), waving);
}

namespace {

// A kid holding a pose (its hand placed, turned and scaled, its sign's group at half alpha) and
// a sign sliding to a held anchored position; both poses hold still after the first frame.
const char* kHolding = R"({
  "assets": [
    {"id": "hold", "class": "AnimatorController", "fields": {"layers": [{"states": [{"name": "Hold", "clip": {"length": 1, "tracks": [
      {"path": "Hand", "property": "localPosition", "keys": [{"t": 0, "v": [1, 2, 3]}]},
      {"path": "Hand", "property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 30, 0]}]},
      {"path": "Hand", "property": "localScale", "keys": [{"t": 0, "v": [2, 2, 2]}]},
      {"path": "Canvas/Sign", "property": "alpha", "keys": [{"t": 0, "v": 0.5}]}]}}]}]}},
    {"id": "slide", "class": "AnimatorController", "fields": {"layers": [{"states": [{"name": "Slid", "clip": {"length": 1, "tracks": [
      {"path": "Sign", "property": "anchoredPosition", "keys": [{"t": 0, "v": [10, 20]}]}]}}]}]}}
  ],
  "nodes": [
    {"name": "Kid", "components": [{"class": "Animator", "fields": {"controller": "#hold"}}],
     "children": [{"name": "Hand"}, {"name": "Elsewhere", "transform": {"position": [5, 0, 0]}},
                  {"name": "Canvas", "components": [{"class": "Canvas"}, {"class": "Animator", "fields": {"controller": "#slide"}}],
                   "children": [{"name": "Sign", "components": [{"class": "RectLayout"}, {"class": "CanvasGroup"}]}]}]}
  ]
})";

// Moves the sign's anchors in the update pass, after the user interface was laid out for the
// frame and before the animators run.
struct AnchorMover : Behaviour {
    // Set by the test to ask for one move; null means there is nothing to do.
    RectLayout* layout = nullptr;
    void onUpdate() override {
        // Both anchors go to the same corner, which moves the anchor reference while the sign's
        // offset from it is meant to stay the same.
        if (layout) layout->anchorMin = layout->anchorMax = {1, 1};
        // Cleared after use, so the anchors are moved in a single update even if more frames
        // follow.
        layout = nullptr;
    }
};

} // namespace

TEST(Animator, AHeldPoseIsWrittenAgainOverEveryWayCodeChangesWhatItAnimates) {
    // A world of its own for each case. The screen size is set before the scene is built so that
    // the canvas and the sign's anchors are laid out against 800 by 600.
    struct Scene {
        TestWorld w;
        Node* hand = nullptr;
        Node* sign = nullptr;
        Scene() {
            w->input().setScreenSize({800, 600});
            EXPECT_EQ(candy::test::loadScene(w, kHolding), "");
            hand = w->find("Hand");
            sign = w->find("Sign");
        }
        CanvasGroup* group() { return sign->getComponent<CanvasGroup>(); }
        RectLayout* layout() { return sign->getComponent<RectLayout>(); }
    };
    // Each change goes through another call or field that can alter an animated value: local and
    // world setters, a new parent, a plain field, the node under a layout, and the anchors. An
    // animator that skips writing a still pose has to catch them all.
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    } cases[] = {
        {"nothing", [](Scene&) {}},
        {"hand placed",
         [](Scene& s) {
             s.hand->setLocalPosition({9, 9, 9});
         }},
        {"hand placed in the world",
         [](Scene& s) {
             // Set in world space, which changes the local position that the pose animates.
             s.hand->setPosition({-4, 0, 7});
         }},
        {"hand turned",
         [](Scene& s) {
             s.hand->setRotation(Quaternion::euler({45, 0, 0}));
         }},
        {"hand scaled",
         [](Scene& s) {
             s.hand->setLocalScale({0.5f, 0.5f, 0.5f});
         }},
        {"hand moved under another node, keeping its place in the world",
         [](Scene& s) { s.hand->setParent(s.w->find("Elsewhere"), true); }},
        {"hand placed and put back",
         [](Scene& s) {
             // The value ends up where it began, so this case checks that a change undone within
             // the frame leaves the pose intact.
             const Vector3 was = s.hand->localPosition();
             s.hand->setLocalPosition({9, 9, 9});
             s.hand->setLocalPosition(was);
         }},
        {"group alpha written into the field", [](Scene& s) { s.group()->alpha = 1; }},
        {"sign moved by its node",
         [](Scene& s) {
             // Moves the node directly and not through its layout, so the anchored position has to
             // be restored from the animator's side.
             s.sign->setLocalPosition({300, 300, 0});
         }},
        {"sign's anchors moved between the layout and the animators",
         [](Scene& s) { s.sign->addComponent<AnchorMover>()->layout = s.layout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        ASSERT_NE(s.hand, nullptr);
        ASSERT_NE(s.sign, nullptr);
        s.w.frames(30); // the poses have held still for many frames
        c.change(s);
        // A single frame has to be enough; a pose restored one frame late would show on screen.
        s.w.frames(1);
        // The checks run in full for each case, so repairing one property must not disturb
        // another. After the change of parent the hand still takes its local (1, 2, 3), now
        // measured from "Elsewhere", although it is no longer found at the path the clip names.
        EXPECT_EQ(s.hand->localPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(s.hand->localRotation(), Quaternion::euler({0, 30, 0}));
        EXPECT_EQ(s.hand->localScale(), Vector3(2, 2, 2));
        EXPECT_EQ(s.group()->alpha, 0.5f);
        // The sign stands at its anchors plus the held offset, in the frame of the change.
        const Vector2 at = s.layout()->anchorReference() + Vector2{10, 20};
        // The anchored position alone could be right while the node stands in the old place, so
        // the node's own position is compared too: the anchor reference, read after the frame,
        // plus (10, 20).
        EXPECT_EQ(s.layout()->anchoredPosition(), Vector2(10, 20));
        EXPECT_NEAR(s.sign->localPosition().x, at.x, 1e-4);
        EXPECT_NEAR(s.sign->localPosition().y, at.y, 1e-4);
    }
}
