#include "engine/input/AxisButton.hpp"
#include "engine/input/AxisSlider.hpp"
#include "engine/input/Joystick.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

AxisButton* axisButton(TestWorld& w, Node* canvas, const char* name, Rect r, float value) {
    auto* b = makeBox(w, canvas, name, r)->addComponent<AxisButton>();
    b->axis = "Boom";
    b->value = value;
    return b;
}

} // namespace

TEST(OnScreenControls, AxisButtonsHoldTheirValueWhilePressed) {
    struct Case {
        const char* name;
        Vector2 press;
        float held;
        std::function<void(AxisButton& up, AxisButton& down)> interrupt; // while held; null: release
    } cases[] = {
        {"up", {50, 50}, 1, nullptr},
        {"down", {250, 50}, -1, nullptr},
        {"beside both", {500, 50}, 0, nullptr},
        {"up, then hidden", {50, 50}, 1, [](AxisButton& up, AxisButton&) { up.node().setActive(false); }},
        {"down, then disabled", {250, 50}, -1, [](AxisButton&, AxisButton& down) { down.setEnabled(false); }},
    };
    for (auto& c : cases) {
        TestWorld w;
        Node* canvas = makeCanvas(w, "Canvas");
        AxisButton* up = axisButton(w, canvas, "Up", {0, 0, 100, 100}, 1);
        AxisButton* down = axisButton(w, canvas, "Down", {200, 0, 100, 100}, -1);
        pointerStep(w, c.press, true);
        // Three more frames with the pointer still down show that the value holds steady and does
        // not build up.
        w.frames(3);
        EXPECT_FLOAT_EQ(w->input().axis("Boom"), c.held) << c.name;
        // No frame runs between the interruption and the read, so hiding or disabling the button
        // has to clear the axis at once. The release that follows must then leave it at 0.
        if (c.interrupt) {
            c.interrupt(*up, *down);
            EXPECT_FLOAT_EQ(w->input().axis("Boom"), 0) << c.name;
        }
        pointerStep(w, c.press, false);
        EXPECT_FLOAT_EQ(w->input().axis("Boom"), 0) << c.name;
    }
}

TEST(OnScreenControls, JoystickAndSliderFeedAnalogueAxesAndRecentre) {
    TestWorld w;
    Node* canvas = makeCanvas(w, "Canvas");
    Node* stickNode = makeBox(w, canvas, "Stick", {100, 100, 200, 200}); // centre (200, 200), radius 100
    auto* stick = stickNode->addComponent<Joystick>();
    stick->horizontalAxis = "Swing";
    stick->verticalAxis = "Arm";
    Node* knob = makeBox(w, stickNode, "Knob", {0, 0, 40, 40});
    auto* knobLayout = knob->getComponent<RectLayout>();
    // With anchors and pivot all in the middle of the stick, an anchored position of (0, 0) means
    // the knob sits at the stick's centre, which the check after the steps relies on.
    knobLayout->anchorMin = knobLayout->anchorMax = knobLayout->pivot = {0.5f, 0.5f};
    knobLayout->setAnchoredPosition({0, 0});
    stick->handle = knobLayout;
    auto* slider = makeBox(w, canvas, "Slider", {600, 100, 400, 50})->addComponent<AxisSlider>();
    slider->axis = "Bucket";

    // Each axis is the offset from the centre divided by the radius, with y turned round: (250,
    // 200) gives 50 / 100 = 0.5. At (400, 400) the offset (200, 200) is about 283 long, so it is
    // cut back to length 1, giving 0.7071 right and 0.7071 down.
    struct Step {
        Vector2 at;
        bool down;
        float swing, arm;
    } steps[] = {
        {{250, 200}, true, 0.5f, 0}, // half way right
        {{200, 150}, true, 0, 0.5f}, // half way up (screen y runs down)
        {{500, 200}, true, 1, 0},    // beyond the rim: clamped to the circle
        {{400, 400}, true, 0.7071f, -0.7071f},
        {{400, 400}, false, 0, 0},
    };
    for (auto& s : steps) {
        pointerStep(w, s.at, s.down);
        EXPECT_NEAR(w->input().axis("Swing"), s.swing, 1e-3f) << s.at.x << "," << s.at.y;
        EXPECT_NEAR(w->input().axis("Arm"), s.arm, 1e-3f) << s.at.x << "," << s.at.y;
    }
    EXPECT_EQ(knobLayout->anchoredPosition(), Vector2(0, 0)) << "the knob is back in the centre";

    pointerStep(w, {700, 125}, true); // a quarter of the slider's length: half way left
    EXPECT_NEAR(w->input().axis("Bucket"), -0.5f, 1e-3f);
    // The slider runs from x = 600 to 1000, so 1200 is past its right end and is clamped to 1. The
    // pointer is also above the slider here, but the drag begun inside goes on.
    pointerStep(w, {1200, 0}, true);
    EXPECT_NEAR(w->input().axis("Bucket"), 1, 1e-3f);
    slider->node().setActive(false);
    EXPECT_EQ(w->input().axis("Bucket"), 0);
}

namespace {

// A machine part: turns by its axis in every physics step, and notes what it read.
struct Arm : Behaviour {
    std::string axis = "Boom";
    std::vector<float> reads;
    void onFixedUpdate() override {
        const float v = world().input().axis(axis);
        reads.push_back(v);
        // At full deflection this turns 30 degrees a second, so the sign of the axis gives the
        // direction of the turn.
        node().rotateLocal({0, 0, 30 * v * Clock::kFixedDeltaTime});
    }
};

// One frame long enough for two physics steps; the reads of those steps.
std::vector<float> stepWithPointer(TestWorld& w, Arm& arm, Vector2 at, bool down) {
    // Old reads are dropped first, so the result holds just the steps of this frame. The pointer
    // is set before the step so that the same frame handles it.
    arm.reads.clear();
    w->input().setPointer(at, down);
    w->step(0.04);
    return arm.reads;
}

} // namespace

TEST(OnScreenControls, PressMoveAndReleaseReachThePhysicsStepsOfTheirOwnFrame) {
    TestWorld w;
    Node* canvas = makeCanvas(w, "Canvas");
    axisButton(w, canvas, "Up", {0, 0, 100, 100}, 1);
    auto* stick = makeBox(w, canvas, "Stick", {300, 0, 200, 200})->addComponent<Joystick>();
    stick->horizontalAxis = "Swing";
    auto* arm = w.node("Arm")->addComponent<Arm>();
    auto* swing = w.node("Swing")->addComponent<Arm>();
    swing->axis = "Swing";
    w.frames(1);

    EXPECT_EQ(stepWithPointer(w, *arm, {50, 50}, true), (std::vector<float>{1, 1}));
    EXPECT_GT(arm->node().localEulerAngles().z, 0); // the arm turned in the frame of the press
    EXPECT_EQ(stepWithPointer(w, *arm, {50, 50}, true), (std::vector<float>{1, 1}));
    EXPECT_EQ(stepWithPointer(w, *arm, {50, 50}, false), (std::vector<float>{0, 0}));

    // The stick spans x = 300 to 500, so its centre is (400, 100) and its radius 100: x = 450
    // gives 0.5 and x = 350 gives -0.5. Both physics steps of a frame read the same value.
    EXPECT_EQ(stepWithPointer(w, *swing, {450, 100}, true), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(stepWithPointer(w, *swing, {350, 100}, true), (std::vector<float>{-0.5f, -0.5f}));
    EXPECT_EQ(stepWithPointer(w, *swing, {350, 100}, false), (std::vector<float>{0, 0}));
}

TEST(OnScreenControls, AFullScreenAdTakingThePointerLetsGoOfAHeldControl) {
    TestWorld w;
    Node* canvas = makeCanvas(w, "Canvas");
    AxisButton* up = axisButton(w, canvas, "Up", {0, 0, 100, 100}, 1);
    pointerStep(w, {50, 50}, true);
    EXPECT_EQ(w->input().axis("Boom"), 1);
    // The ad covers the screen while the finger is still down: no release ever reaches the button.
    w->input().setPointerBlocked(true);
    w.frames(1);
    // The button must drop its own held state as well as the axis, so that lifting the finger
    // after the ad finds nothing left to release.
    EXPECT_FALSE(up->isHeld());
    EXPECT_EQ(w->input().axis("Boom"), 0);
    w->input().setPointerBlocked(false);
    pointerStep(w, {50, 50}, false);
    EXPECT_EQ(w->input().axis("Boom"), 0);
}

TEST(OnScreenControls, EachFingerHoldsAControlOfItsOwn) {
    TestWorld w;
    Node* canvas = makeCanvas(w, "Canvas");
    AxisButton* boom = axisButton(w, canvas, "Boom", {0, 0, 100, 100}, 1);
    auto* stick =
        makeBox(w, canvas, "Stick", {300, 0, 200, 200})->addComponent<Joystick>(); // centre (400, 100)
    stick->horizontalAxis = "Swing";
    Input& in = w->input();

    // The pointer (the first finger) holds the boom's button; a second finger works the stick.
    pointerStep(w, {50, 50}, true);
    in.setFinger(7, {450, 100}, true);
    w.frames(1);
    EXPECT_FLOAT_EQ(in.axis("Boom"), 1);
    EXPECT_FLOAT_EQ(in.axis("Swing"), 0.5f);
    in.setFinger(7, {350, 100}, true); // the stick follows its own finger, not the pointer
    w.frames(1);
    EXPECT_FLOAT_EQ(in.axis("Swing"), -0.5f);
    EXPECT_TRUE(boom->isHeld());

    // A third finger on the held stick does not take it over; lifting the pointer lets go of the
    // boom only, lifting the stick's finger lets go of the stick.
    in.setFinger(9, {500, 100}, true);
    w.frames(1);
    EXPECT_FLOAT_EQ(in.axis("Swing"), -0.5f);
    pointerStep(w, {50, 50}, false);
    EXPECT_FLOAT_EQ(in.axis("Boom"), 0);
    EXPECT_TRUE(stick->isHeld());
    in.setFinger(7, {350, 100}, false);
    w.frames(1);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_FLOAT_EQ(in.axis("Swing"), 0);

    // A full-screen ad hides the fingers: the control a finger held lets go.
    in.setFinger(9, {450, 100}, false);
    in.setFinger(3, {450, 100}, true);
    w.frames(1);
    EXPECT_TRUE(stick->isHeld());
    in.setPointerBlocked(true);
    w.frames(1);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_TRUE(in.fingers().empty());
}
