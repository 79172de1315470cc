// The waits beside time and frames: until a condition holds, the next physics step, a tween
// finishing and an operation's done flag.

#include "engine/anim/Tween.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Operation {
    bool isDone = false;
};

struct Stepper : Behaviour {
    std::vector<std::string> trace;
    bool open = false;
    int asked = 0;

    void note(const std::string& what) {
        trace.push_back(what + "@" + std::to_string(world().clock().frameCount));
    }

    Routine untilOpen() {
        co_await until([this] {
            ++asked;
            return open;
        });
        note("open");
    }
    Routine physicsSteps(int count) {
        for (int i = 0; i < count; ++i) {
            co_await nextFixedStep();
            note(world().clock().inFixedStep ? "step" : "step outside a fixed step");
        }
    }
    Routine tweenThenLog(TweenHandle t) {
        co_await finished(t);
        note("landed");
    }
    Routine operationThenLog(std::shared_ptr<Operation> op) {
        co_await untilDone(op);
        note("done");
    }
};

// Notes its fixed updates too.
struct FixedStepper : Stepper {
    void onFixedUpdate() override { note("fixed"); }
};

} // namespace

TEST(RoutineWaits, UntilAsksOnceAFrameFromTheNextFrame) {
    TestWorld w;
    auto* s = w.node("a")->addComponent<Stepper>();
    w.frames(1);
    s->open = true; // holds already: still a frame later, as every wait
    s->startRoutine(s->untilOpen());
    EXPECT_EQ(s->asked, 0);
    w.frames(1);
    EXPECT_EQ(s->trace, (std::vector<std::string>{"open@2"}));

    s->trace.clear();
    s->open = false;
    s->asked = 0;
    s->startRoutine(s->untilOpen());
    w.frames(3);
    EXPECT_EQ(s->asked, 3);
    EXPECT_TRUE(s->trace.empty());
    s->open = true;
    w.frames(2);
    EXPECT_EQ(s->trace, (std::vector<std::string>{"open@6"}));
    EXPECT_EQ(s->asked, 4);

    // A hidden node's routine ends without asking again.
    s->open = false;
    s->startRoutine(s->untilOpen());
    s->node().setActive(false);
    s->asked = 0;
    w.frames(2);
    EXPECT_EQ(s->asked, 0);
}

TEST(RoutineWaits, NextFixedStepResumesRightAfterEachPhysicsStep) {
    TestWorld w;
    auto* s = w.node("a")->addComponent<FixedStepper>();
    w->step(0.01); // frame 1: no step yet
    s->startRoutine(s->physicsSteps(3));
    w->step(0.04); // frame 2: two steps, each with its fixed updates first
    EXPECT_EQ(s->trace, (std::vector<std::string>{"fixed@2", "step@2", "fixed@2", "step@2"}));
    s->trace.clear();
    w->clock().timeScale = 0;
    w->step(0.04); // paused: no steps, no resumption
    EXPECT_TRUE(s->trace.empty());
    w->clock().timeScale = 1;
    w->step(0.04);
    EXPECT_EQ(s->trace, (std::vector<std::string>{"fixed@4", "step@4", "fixed@4"}));
}

TEST(RoutineWaits, TweensAndOperationsEndTheirWaitsTheFrameAfterTheyFinish) {
    TestWorld w;
    auto* s = w.node("a")->addComponent<Stepper>();
    Node* box = w.node("box");
    w.frames(1);
    TweenHandle t = Tween::localMoveTo(*box, {1, 0, 0}, 0.5f);
    s->startRoutine(s->tweenThenLog(t));
    auto op = std::make_shared<Operation>();
    s->startRoutine(s->operationThenLog(op));
    w.frames(30); // the tween lands in frame 31, in the animation phase after the routines
    EXPECT_FALSE(t.isActive());
    EXPECT_TRUE(s->trace.empty());
    w.frames(1);
    EXPECT_EQ(s->trace, (std::vector<std::string>{"landed@32"}));
    op->isDone = true;
    w.frames(1);
    EXPECT_EQ(s->trace.back(), "done@33");

    // A killed tween ends the wait too.
    s->trace.clear();
    TweenHandle k = Tween::localMoveTo(*box, {2, 0, 0}, 5.0f);
    s->startRoutine(s->tweenThenLog(k));
    w.frames(2);
    k.kill();
    w.frames(1);
    EXPECT_EQ(s->trace, (std::vector<std::string>{"landed@36"}));
}
