/*
 * Drives presses, drags and releases through a small scene and checks what answers them: the log
 * lines starting with "Tap ", the texts handed to the speech synthesizer, the label on the canvas
 * and the door's animation. Screen positions come from projecting nodes through the scene's
 * camera, and frames run between pointer changes so that the game sees each step. The last two
 * tests leave touches aside and check the errors given for level data that cannot work, at load
 * and while running.
 */
#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"
#include "flow/TapLabel.hpp"
#include "flow/TapName.hpp"
#include "flow/TapSurprise.hpp"
#include "support/SceneFixture.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;
using Lines = std::vector<std::string>;

namespace {

// A machine on a kinematic body: its chassis is named and honks, its bucket (a pointer-only
// volume) has a name of its own, its cab (pointer-only, nothing of its own) is the machine's,
// and its door swings open on a tap. A candy that drags, and the label on a canvas.
const char* kScene = R"({
  "assets": [{"id": "doorSwing", "class": "AnimatorController", "fields": {"layers": [{"name": "Base",
    "states": [{"name": "Shut"},
               {"name": "Open", "clip": {"length": 1, "tracks": [{"property": "localEulerAngles",
                 "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, -70, 0]}, {"t": 1, "v": [0, 0, 0]}]}]}}],
    "transitions": [{"from": "Open", "to": "Shut", "hasExitTime": true, "exitTime": 1}]}]}}],
  "nodes": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -10]},
     "components": [{"class": "Camera"}]},
    {"name": "Machine", "transform": {"position": [-2, 0, 0]}, "components": [
      {"class": "Rigidbody", "fields": {"isKinematic": true}},
      {"class": "BoxCollider", "fields": {"size": [2, 1, 2]}},
      {"class": "TapName", "fields": {"text": "excavator"}},
      {"class": "TapSurprise", "fields": {"clip": "sounds/honk.wav", "delay": 0.5}}],
     "children": [
      {"name": "Bucket", "transform": {"position": [0, 2, 0]}, "components": [
        {"class": "BoxCollider", "fields": {"size": [1, 1, 1], "pointerOnly": true}},
        {"class": "TapName", "fields": {"text": "bucket"}}]},
      {"name": "Cab", "transform": {"position": [0, 4, 0]}, "components": [
        {"class": "BoxCollider", "fields": {"size": [1, 1, 1], "pointerOnly": true}}]},
      {"name": "Door", "id": "door", "transform": {"position": [1.5, 4, 0]}, "components": [
        {"class": "BoxCollider", "fields": {"size": [0.8, 1, 0.2], "pointerOnly": true}},
        {"class": "TapSurprise", "fields": {"state": "Open"}},
        {"class": "Animator", "fields": {"controller": "#doorSwing"}}]}]},
    {"name": "Lollipop", "transform": {"position": [3, 1, 0]}, "components": [
      {"class": "SphereCollider", "fields": {"radius": 0.5}},
      {"class": "Candy"},
      {"class": "TapName", "fields": {"text": "lollipop"}}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
      {"name": "TapLabel", "components": [
        {"class": "TapLabel", "fields": {"bubble": "#bubble/RectLayout", "label": "#word/Text"}}],
       "children": [{"name": "Bubble", "id": "bubble", "components": [
         {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [240, 70]}}],
        "children": [{"name": "Word", "id": "word", "components": [{"class": "Text"}]}]}]}]}]
})";

// Holds the loaded scene together with what it says. The synthesizer set in the constructor
// captures this object's address to fill `said`, so an instance has to stay where it was built and
// must not be copied or moved.
struct TapWorld {
    TestWorld w;
    Audio* audio = nullptr;
    Camera* cam = nullptr;
    std::vector<std::string> said;

    TapWorld() {
        audio = &w->service<Audio>();
        audio->record("");
        audio->setAssetRoot(std::string(CANDY_SOURCE_DIR) + "/assets");
        // Notes the text instead of voicing it, and returns a constant signal of kRate samples, so
        // a name has sound to play and speaking() can be observed without a real voice.
        audio->setSynthesizer([this](const std::string& text, const SpeechVoice&, std::vector<float>& out) {
            said.push_back(text);
            out.assign(Audio::kRate, 0.1f);
            return true;
        });
        candy::test::loadSceneText(w, kScene);
        w.frames(1);
        cam = Camera::main(w.world());
        // Drops whatever loading and the first frame logged, so the first touch reports its own
        // lines alone.
        w.log().clear();
    }
    // The point is projected at the time of the call; after a node or the camera moves, an earlier
    // result no longer points at it.
    Vector2 screenOf(const char* path, Vector3 local = {}) {
        const Vector3 s = cam->worldToScreenPoint(w->find(path)->transformPoint(local));
        return {s.x, s.y};
    }
    // Presses at `from`, moves to `to` over a few frames, lets go; returns the log lines.
    Lines touch(Vector2 from, Vector2 to) {
        // If the pointer is already down, this continues the same press instead of starting a new
        // one. The case that drags out and back relies on that.
        w->input().setPointer(from, true);
        w.frames(1);
        // Four equal steps, a quarter of the way each. The last lands exactly on `to`, so the
        // release that follows adds no movement of its own.
        for (int i = 1; i <= 4; ++i) {
            w->input().movePointer(from + (to - from) * (i / 4.0f));
            w.frames(1);
        }
        // The release needs a frame of its own before the log is read, since a tap is answered
        // once the finger is up.
        w->input().setPointer(to, false);
        w.frames(1);
        Lines out;
        // The space in the prefix matters: it keeps "Tap name: ..." and "Tap surprise: ..." but
        // passes over errors that begin with "TapSurprise on".
        for (auto& e : w.log().entries())
            if (e.text.rfind("Tap ", 0) == 0) out.push_back(e.text);
        // Without this, the next touch would report these lines a second time.
        w.log().clear();
        return out;
    }
    TapLabel* label() { return TapLabel::Instance(w.world()); }
    std::string labelText() { return w->find("Canvas/TapLabel/Bubble/Word")->getComponent<Text>()->text; }
};

} // namespace

// The cases share one world and run in order, so a touch must leave the scene fit for the next.
// The expected lists are compared whole and in order: on the machine, the name comes before the
// surprise.
TEST(Tap, ATapAnswersOnTheNodeThatHasSomethingToSayAndADragAnswersNothing) {
    TapWorld t;
    // The tolerance is a share of the screen's height; multiplying turns it into the pixels that
    // the cases move by.
    const float slop = TapGesture::kSlop * t.w->input().screenSize().y;
    struct Case {
        const char* what;
        const char* on;
        Vector2 move; // pixels the finger strays before it is let go
        Lines heard;
    } cases[] = {
        {"a part with its own name", "Machine/Bucket", {}, {"Tap name: bucket"}},
        {"a part without: the body answers",
         "Machine/Cab",
         {},
         {"Tap name: excavator", "Tap surprise: Machine"}},
        {"the body itself", "Machine", {}, {"Tap name: excavator", "Tap surprise: Machine"}},
        {"a part with only a surprise", "Machine/Door", {}, {"Tap surprise: Door"}},
        {"a candy held still", "Lollipop", {}, {"Tap name: lollipop"}},
        {"a candy's wobbly tap", "Lollipop", {slop * 0.8f, 0}, {"Tap name: lollipop"}},
        {"a candy dragged away", "Lollipop", {0, -200}, {}},
        {"a candy dragged out and back", "Lollipop", {slop * 0.5f, 0}, {}},
        {"a bucket dragged", "Machine/Bucket", {slop * 1.5f, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 at = t.screenOf(c.on);
        // The case is picked out by its description, so that text and this comparison have to
        // change together.
        if (std::string(c.what) == "a candy dragged out and back") {
            // Strays far, then comes back to where it came down: still a drag.
            t.w->input().setPointer(at, true);
            t.w.frames(1);
            t.w->input().movePointer(at + Vector2{0, -200});
            t.w.frames(2);
            // The press is still down and 200 pixels away. It returns to within half the tolerance
            // and lifts there, yet nothing may answer, so judging by the distance between press
            // and release alone would fail here.
            EXPECT_EQ(t.touch(at, at + c.move), c.heard);
            continue;
        }
        EXPECT_EQ(t.touch(at, at + c.move), c.heard);
    }
    // A part whose name is switched off is the body's again.
    t.w->find("Machine/Bucket")->getComponent<TapName>()->setEnabled(false);
    // Only the name is switched off. The bucket's collider still takes the touch, and the answer
    // passes up to the machine, which gives both its name and its surprise.
    const Vector2 bucket = t.screenOf("Machine/Bucket");
    EXPECT_EQ(t.touch(bucket, bucket), (Lines{"Tap name: excavator", "Tap surprise: Machine"}));
    // The dragged candy went with the finger and came back to its place.
    EXPECT_NEAR(t.w->find("Lollipop")->position().x, 3, 1e-4);
}

// Checks two ways of reaching nothing: a point near the screen's corner, away from the scene's
// objects, and a canvas box lying over a part that would otherwise answer.
TEST(Tap, AMissOrATouchOnAButtonAnswersNothing) {
    TapWorld t;
    EXPECT_TRUE(t.touch({20, 20}, {20, 20}).empty());
    // A button over the bucket takes the touch.
    const Vector2 at = t.screenOf("Machine/Bucket");
    // An 80 by 80 box centred on the bucket's projected point, so the press lands in its middle.
    candy::test::makeBox(t.w, t.w->find("Canvas"), "Button", Rect(at.x - 40, at.y - 40, 80, 80));
    t.w.frames(1);
    EXPECT_TRUE(t.touch(at, at).empty());
    EXPECT_FALSE(t.label()->shown());
}

// Follows one label through a single run: shown for the bucket, carried along as the machine
// moves, taken over by the lollipop, left behind when the lollipop is destroyed, and hidden at
// last. The steps build on one another, so their order matters.
TEST(Tap, ANameIsSaidShownNearTheFingerAndCutShortByTheNext) {
    TapWorld t;
    const Vector2 at = t.screenOf("Machine/Bucket");
    t.touch(at, at);
    EXPECT_EQ(t.said, (Lines{"bucket"}));
    auto* bucket = t.w->find("Machine/Bucket")->getComponent<TapName>();
    EXPECT_TRUE(bucket->speaking());
    ASSERT_TRUE(t.label()->shown());
    EXPECT_EQ(t.labelText(), "bucket");
    // Above the finger, in canvas units (the test screen is the reference size).
    const Vector2 p = t.w->find("Canvas/TapLabel/Bubble")->getComponent<RectLayout>()->anchoredPosition();
    EXPECT_NEAR(p.x, at.x, 1);
    // Subtracting the lift puts the label higher, because y runs down.
    EXPECT_NEAR(p.y, at.y - t.label()->lift, 1);

    // The label rides along with the machine.
    t.w->find("Machine")->setPosition({-1, 0, 0});
    // The machine went from x = -2 to -1, and its bucket with it. No new touch is made: one frame
    // is enough for the label to follow.
    t.w.frames(1);
    const Vector2 moved = t.w->find("Canvas/TapLabel/Bubble")->getComponent<RectLayout>()->anchoredPosition();
    EXPECT_GT(moved.x, p.x + 10);

    const Vector2 lolly = t.screenOf("Lollipop");
    t.touch(lolly, lolly);
    EXPECT_EQ(t.said, (Lines{"bucket", "lollipop"}));
    // Two names must not sound at once: the second tap silences the bucket while the lollipop
    // speaks.
    EXPECT_FALSE(bucket->speaking());
    EXPECT_TRUE(t.w->find("Lollipop")->getComponent<TapName>()->speaking());
    EXPECT_EQ(t.labelText(), "lollipop");
    // A thing that goes away leaves its label where it was, to fade there.
    const Vector2 shown = t.w->find("Canvas/TapLabel/Bubble")->getComponent<RectLayout>()->anchoredPosition();
    // Takes away the node that the label was following; from here on the label has to manage
    // without it.
    t.w->destroy(t.w->find("Lollipop"));
    t.w.frames(2);
    ASSERT_TRUE(t.label()->shown());
    const Vector2 left = t.w->find("Canvas/TapLabel/Bubble")->getComponent<RectLayout>()->anchoredPosition();
    EXPECT_NEAR(left.x, shown.x, 1e-3);
    EXPECT_NEAR(left.y, shown.y, 1e-3);
    // The label's full time plus a tenth of a second, so it must be gone however much of that time
    // the earlier frames had used.
    t.w.seconds(t.label()->seconds + 0.1);
    EXPECT_FALSE(t.label()->shown());
}

// Uses the door for the animation and the machine's body for the sound. The door's clip lasts one
// second, turning to -70 degrees at its middle and back to 0 at its end.
TEST(Tap, ASurprisePlaysItsStateFromTheStartAndItsSound) {
    TapWorld t;
    Node* door = t.w->find("Machine/Door");
    const Vector2 at = t.screenOf("Machine/Door");
    t.touch(at, at);
    t.w.seconds(0.4);
    // Angles read back between 0 and 360, so -70 appears as 290. After 0.4 s a straight swing
    // stands at about -56, read as 304; the window from 290 to 330 covers -70 to -30.
    EXPECT_LT(door->localEulerAngles().y, 330);
    EXPECT_GT(door->localEulerAngles().y, 290);
    // Tapped again half open: it starts over.
    t.touch(at, at);
    EXPECT_EQ(door->getComponent<Animator>()->currentStateName(), "Open");
    // Had the first swing simply gone on, the one-second clip would be past 0.4 by now. A value
    // under 0.2 shows that the state began again.
    EXPECT_LT(door->getComponent<Animator>()->currentStateInfo().normalizedTime, 0.2f);
    // Longer than the whole clip, so the transition with exit time 1 has taken the door back to
    // "Shut".
    t.w.seconds(1.5);
    EXPECT_EQ(door->getComponent<Animator>()->currentStateName(), "Shut");
    // Folds an angle such as 359.999 to just below zero, which would otherwise miss the tolerance.
    EXPECT_NEAR(signedAngle(door->localEulerAngles().y), 0, 1e-3);

    auto* honk = t.w->find("Machine")->getComponent<TapSurprise>();
    // The door hangs on the machine but has a surprise of its own, so the two taps above must not
    // have set off the horn.
    EXPECT_FALSE(honk->playing());
    const Vector2 body = t.screenOf("Machine");
    t.touch(body, body);
    // After the name, the horn.
    EXPECT_FALSE(honk->playing());
    // The scene gives the honk a delay of 0.5: silent straight after the touch, sounding half a
    // second later.
    t.w.seconds(0.5);
    EXPECT_TRUE(honk->playing());
}

// The component's text is pasted into a scene of one node, so the faulty place is
// nodes[0].components[0] for all the cases. Both the place and the reason must appear in the
// error.
TEST(Tap, LevelDataThatCannotAnswerIsRefusedAtLoad) {
    struct Case {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({"class": "TapName"})", "TapName: text: expected the name to say"},
        {R"({"class": "TapSurprise"})", "TapSurprise: expected a state, a trigger or a clip to play"},
        {R"({"class": "TapSurprise", "fields": {"state": "Open"}})",
         "TapSurprise: animator: expected the Animator that plays the state or takes the trigger"},
        {R"({"class": "TapSurprise", "fields": {"clip": "sounds/honk.wav", "delay": -1}})",
         "TapSurprise: delay: expected 0 seconds or more"},
        {R"({"class": "TapLabel"})", "TapLabel: bubble and label are required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        TestWorld w;
        const std::string error = candy::test::sceneError(
            w, std::string(R"({"nodes": [{"name": "Thing", "components": [)") + c.component + "]}]}");
        EXPECT_NE(error.find("test.json: nodes[0].components[0]"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Here the surprise does have an Animator, so the scene loads; the missing state is reported in
// the log instead.
TEST(Tap, ASurpriseWhoseAnimatorLacksItsStateSaysSoOnce) {
    TestWorld w;
    candy::test::loadSceneText(w, R"({
      "assets": [{"id": "still", "class": "AnimatorController", "fields": {"layers": [{"name": "Base",
        "states": [{"name": "Shut"}]}]}}],
      "nodes": [{"name": "Jar", "components": [
        {"class": "Animator", "fields": {"controller": "#still"}},
        {"class": "TapSurprise", "fields": {"state": "Wobble"}}]}]})");
    // Several frames, so that a complaint repeated on each of them would push the count above one.
    w.frames(3);
    int errors = 0;
    for (auto& e : w.log().entries())
        if (e.text.find("TapSurprise on Jar: the animator has no state \"Wobble\" on layer 0") !=
            std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
}
