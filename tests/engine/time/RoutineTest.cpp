/*
 * Runs coroutines on a behaviour in a headless test world and checks when each one resumes, by
 * frame and by scaled or real time. The routines of one component append to a shared trace, so a
 * test compares a single list to learn both what ran and in which order. A routine runs up to its
 * first wait inside startRoutine; after that it moves on only while the test steps frames.
 */
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Waiter : Behaviour {
    std::vector<std::string> trace;
    // Stays -1 until waitScaled resumes, so a wait that never ended is told apart from one that
    // ended in the wrong frame.
    std::int64_t resumedFrame = -1;

    Routine waitScaled(double t) {
        co_await seconds(t);
        resumedFrame = world().clock().frameCount;
        trace.push_back("scaled");
    }
    Routine waitReal(double t) {
        co_await realSeconds(t);
        trace.push_back("real");
    }
    Routine waitFrame() {
        co_await nextFrame();
        trace.push_back("frame");
    }
    // The name is taken by value because the coroutine outlives the call: a reference to the
    // caller's temporary string would dangle after the first wait.
    Routine steps(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            trace.push_back(name + std::to_string(i));
            co_await nextFrame();
        }
    }
    Routine parent() {
        trace.push_back("parent start");
        co_await startRoutine(waitScaledThenLog());
        trace.push_back("parent end");
    }
    Routine waitScaledThenLog() {
        co_await seconds(1);
        trace.push_back("child end");
    }
};

} // namespace

TEST(Routine, ScaledWaitResumesInFirstFrameAtOrAfterIt) {
    TestWorld w;
    auto* b = w.node("a")->addComponent<Waiter>();
    w.frames(1); // the routine starts in frame 1, at time 1/60
    b->startRoutine(b->waitScaled(6));
    w.frames(400);
    ASSERT_GE(b->resumedFrame, 0);
    // 6 s at 60 frames per second: exactly 360 frames after the start frame.
    EXPECT_EQ(b->resumedFrame, 1 + 360);
}

TEST(Routine, ScaledWaitsStandStillAtTimeScaleZero) {
    TestWorld w;
    auto* b = w.node("a")->addComponent<Waiter>();
    w->clock().timeScale = 0;
    b->startRoutine(b->waitScaled(0.5));
    b->startRoutine(b->waitReal(0.5));
    b->startRoutine(b->waitFrame());
    w.frames(120);
    EXPECT_EQ(b->trace, (std::vector<std::string>{"frame", "real"}));
    w->clock().timeScale = 1;
    // Half a second is 30 frames at 60 per second; the extra frame leaves room for rounding in the
    // summed time.
    w.frames(31);
    EXPECT_EQ(b->trace.back(), "scaled");
}

TEST(Routine, StoppedRoutineRunsNoRemainingStep) {
    TestWorld w;
    auto* b = w.node("a")->addComponent<Waiter>();
    b->startRoutine(b->steps("s", 10));
    w.frames(2);
    b->stopAllRoutines();
    // Holds s0 from the start call itself, then s1 and s2 from the two frames.
    auto before = b->trace;
    w.frames(10);
    EXPECT_EQ(b->trace, before);
}

TEST(Routine, DeactivatingOrDestroyingTheNodeStopsRoutines) {
    TestWorld w;
    Node* a = w.node("a");
    Node* c = w.node("c");
    auto* ba = a->addComponent<Waiter>();
    auto* bc = c->addComponent<Waiter>();
    ba->startRoutine(ba->steps("a", 10));
    bc->startRoutine(bc->steps("c", 10));
    Ref<Waiter> cRef(bc);
    w.frames(1);
    a->setActive(false);
    w->destroy(c);
    w.frames(1); // the destroy happens at the end of this frame
    // Read through ba, since a is only inactive; bc must not be used from here on, and cRef stands
    // in for it.
    size_t aCount = ba->trace.size();
    w.frames(5);
    a->setActive(true);
    w.frames(5);
    EXPECT_EQ(ba->trace.size(), aCount);
    EXPECT_FALSE(cRef);
}

TEST(Routine, AwaitingAnotherResumesWhenItEnds) {
    TestWorld w;
    auto* b = w.node("a")->addComponent<Waiter>();
    b->startRoutine(b->parent());
    EXPECT_EQ(b->trace, (std::vector<std::string>{"parent start"}));
    w.seconds(1.1);
    EXPECT_EQ(b->trace, (std::vector<std::string>{"parent start", "child end", "parent end"}));
}

TEST(Routine, RoutinesResumeInStartOrder) {
    TestWorld w;
    auto* b = w.node("a")->addComponent<Waiter>();
    b->startRoutine(b->steps("x", 3));
    b->startRoutine(b->steps("y", 3));
    b->startRoutine(b->steps("z", 3));
    // The first entries come from the start calls and the next two rounds from frames 1 and 2; in
    // frame 3 the loops just end.
    w.frames(3);
    EXPECT_EQ(b->trace, (std::vector<std::string>{"x0", "y0", "z0", "x1", "y1", "z1", "x2", "y2", "z2"}));
}

TEST(Routine, DelayedCallsUseScaledTime) {
    TestWorld w;
    auto* b = w.node("a")->addComponent<Waiter>();
    b->invoke([&] { b->trace.push_back("called"); }, 1.0f);
    w->clock().timeScale = 0;
    w.frames(120);
    EXPECT_TRUE(b->trace.empty());
    w->clock().timeScale = 1;
    w.frames(61);
    EXPECT_EQ(b->trace, (std::vector<std::string>{"called"}));
}
