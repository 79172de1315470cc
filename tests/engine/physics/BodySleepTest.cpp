/*
 * Checks that a body left at rest falls asleep, that sleep shows in nothing but isSleeping, and
 * that whatever touches or drives the body ends it. The helpers build a floor, a crate and a car
 * in a fresh TestWorld; a test lets them settle for some seconds, asserts that they sleep, then
 * acts and looks at where things went. The settling time has to come first, because a body sleeps
 * only after two still seconds. Trigger events are read from the world's log, which takeLines also
 * empties.
 */
#include "engine/core/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsRecorder.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "machines/Hook.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace candy;
using candy::test::PhysicsRecorder;
using candy::test::takeLines;
using candy::test::TestWorld;
using candy::test::untilStep;

namespace {

Node* addFloor(TestWorld& w) {
    Node* floor = w.node("Floor");
    // The box is 1 thick and centred at -0.5, so its top lies at y = 0 and heights in the tests
    // are heights above the floor.
    floor->setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {40, 1, 40};
    return floor;
}

// A crate standing on the floor at the origin, left until it sleeps.
struct LoadScene {
    // The world has to stay the first member: members are initialised in the order they are
    // declared, and the floor and the load are both made from it.
    TestWorld w;
    Node* floor = addFloor(w);
    Node* load = w.node("Load");
    Rigidbody* body = nullptr;

    LoadScene() {
        load->setPosition({0, 0.5f, 0});
        load->setTag("PickAble");
        load->addComponent<BoxCollider>();
        body = load->addComponent<Rigidbody>();
        body->mass = 2;
    }
};

// A kinematic body on a node of its own under `parent`, as the crane's hook block and the
// excavator's bucket tip are.
Node* kinematicPart(TestWorld& w, const char* name, Node* parent, Vector3 local) {
    Node* part = w.node(name, parent);
    part->setLocalPosition(local);
    auto* rb = part->addComponent<Rigidbody>();
    // Kinematic, so that only the test moves it, through its node or its parent; gravity and
    // pushes leave it where it is put.
    rb->isKinematic = true;
    rb->useGravity = false;
    part->addComponent<SphereCollider>()->radius = 0.3f;
    return part;
}

// A small car on raycast wheels, `z` metres along the floor, facing +z.
WheeledVehicle* addCar(TestWorld& w, float z) {
    Node* car = w.node("Car");
    // The car starts a little above the floor and drops onto its wheels, so it needs settling time
    // before it can sleep.
    car->setPosition({0, 1, z});
    car->addComponent<Rigidbody>()->mass = 800;
    auto* box = car->addComponent<BoxCollider>();
    box->size = {1.8f, 0.8f, 3};
    box->center = {0, 0.2f, 0};
    auto* vehicle = car->addComponent<WheeledVehicle>();
    for (Vector3 at : {Vector3{-0.85f, -0.3f, 1.1f}, Vector3{0.85f, -0.3f, 1.1f},
                       Vector3{-0.85f, -0.3f, -1.1f}, Vector3{0.85f, -0.3f, -1.1f}}) {
        Node* wheel = w.node("Wheel", car);
        wheel->setLocalPosition(at);
        VehicleWheel info;
        info.node = wheel;
        // Only the two wheels at z = 1.1 steer; the pair at -1.1 just follows.
        info.steers = at.z > 0;
        vehicle->wheels.push_back(info);
    }
    return vehicle;
}

} // namespace

TEST(BodySleep, ALoadAtRestSleepsAndStaysInTheTriggerItRestsIn) {
    // Skipping still steps is a shortcut that must not show, so both modes have to give the same
    // events and the same resting place.
    for (bool skipStill : {true, false}) {
        SCOPED_TRACE(skipStill ? "still steps skipped" : "every step in full");
        LoadScene s;
        s.w->service<PhysicsWorld>().setSkipStillSteps(skipStill);
        Node* zone = s.w.node("Zone");
        zone->setPosition({0, 0.5f, 0});
        zone->addComponent<BoxCollider>()->size = {3, 3, 3};
        zone->getComponent<BoxCollider>()->isTrigger = true;
        zone->addComponent<PhysicsRecorder>();
        s.w.seconds(1);
        EXPECT_FALSE(s.body->isSleeping()); // not yet: two seconds still first
        s.w.seconds(2);
        ASSERT_TRUE(s.body->isSleeping());
        const Vector3 rest = s.load->position();
        // Throws away the enter and the stays logged while the crate settled, so that the next
        // step's lines stand alone.
        takeLines(s.w);
        untilStep(s.w);
        // Asleep it still stays in the zone, every step, and never leaves it.
        EXPECT_EQ(takeLines(s.w), std::vector<std::string>{"Zone: stay Load"});
        s.w.seconds(2);
        const std::vector<std::string> lines = takeLines(s.w);
        // Two seconds hold 100 steps of 0.02 s; one fewer is allowed because frames of 1/60 s do
        // not line up with the steps.
        EXPECT_GE(lines.size(), 99u); // one a step
        for (const std::string& line : lines)
            EXPECT_EQ(line, "Zone: stay Load");
        EXPECT_EQ(s.load->position(), rest);
    }
}

// Everything that reaches or moves a sleeping load wakes it, within the step it happens in.
TEST(BodySleep, ASleepingLoadWakesForWhateverReachesOrMovesIt) {
    // setUp may be left empty and is tested before it is called; act and woke are called
    // unchecked, so each case must give both.
    struct Case {
        const char* what;
        std::function<void(LoadScene&)> setUp; // before the load falls asleep
        std::function<void(LoadScene&)> act;   // once asleep
        std::function<bool(LoadScene&)> woke;
    };
    // Measured from the crate's starting place on the floor, so it suits only the cases that let
    // it fall asleep there.
    auto movedAway = [](LoadScene& s) {
        const Vector3 d = s.load->position() - Vector3{0, 0.5f, 0};
        return d.length() > 0.2f;
    };
    // Moves the node in 60 small parts with a frame after each, so the physics meets it on the way
    // and not just at the end; 3 m becomes 0.05 m a frame.
    auto sweep = [](LoadScene& s, Node* n, Vector3 from, Vector3 to) {
        for (int i = 0; i <= 60; ++i) {
            n->setPosition(lerp(from, to, static_cast<float>(i) / 60.0f));
            s.w.frames(1);
        }
    };
    const Case cases[] = {
        {"the crane's hook lowered onto it takes it",
         [](LoadScene& s) {
             Node* rope = s.w.node("Rope");
             rope->setPosition({0, 4, 0});
             kinematicPart(s.w, "HookBlock", rope, {0, -0.5f, 0})->addComponent<Hook>();
         },
         [](LoadScene& s) {
             // Lowered fast, as the crane's rope does, until it takes the load.
             Node* rope = s.w->find("Rope");
             // The block starts at y = 3.5 with a radius of 0.3, so it meets the crate's top at y
             // = 1 after about 22 frames. The limit of 60 ends the loop if the load is never
             // taken, and the check below then fails.
             for (int i = 0; i < 60 && s.load->parent() != s.w->find("HookBlock"); ++i) {
                 rope->setPosition(rope->position() - Vector3{0, 0.1f, 0});
                 s.w.frames(1);
             }
         },
         // Taken where it stood: not pressed into the floor first.
         [](LoadScene& s) {
             return s.load->parent() == s.w->find("HookBlock") && s.load->position().y > 0.45f;
         }},
        {"the bucket's tip on a turning arm pushes it",
         [](LoadScene& s) {
             // The tip sits 3 in front of the arm. At -90 degrees it is off to the side; at 2
             // degrees a frame it reaches 0, the crate's own place, after 45 frames and carries on
             // to 30.
             Node* arm = s.w.node("Arm");
             arm->setPosition({0, 0.5f, -3});
             arm->setLocalEulerAngles({0, -90, 0});
             kinematicPart(s.w, "Tip", arm, {0, 0, 3});
         },
         [](LoadScene& s) {
             Node* arm = s.w->find("Arm");
             for (int i = 0; i <= 60; ++i) {
                 arm->setLocalEulerAngles({0, -90.0f + 2.0f * static_cast<float>(i), 0});
                 s.w.frames(1);
             }
         },
         movedAway},
        {"a solid part without a body (a door, a blade) pushes it",
         [](LoadScene& s) {
             Node* blade = s.w.node("Blade");
             blade->setPosition({-3, 0.5f, 0});
             blade->addComponent<BoxCollider>()->size = {0.2f, 1, 2};
         },
         [&](LoadScene& s) {
             sweep(s, s.w->find("Blade"), {-3, 0.5f, 0}, {0, 0.5f, 0});
         },
         movedAway},
        {"a car drives into it", [](LoadScene& s) { addCar(s.w, -6); },
         [](LoadScene& s) {
             s.w->input().setAxis("Vertical", 1);
             s.w.seconds(3);
         },
         movedAway},
        {"a ball dropped on it knocks it",
         {},
         [](LoadScene& s) {
             Node* ball = s.w.node("Ball");
             // Off centre by 0.45 on both sides, so the blow lands near a corner. That may tilt
             // the crate more than shift it, which is why the check accepts either.
             ball->setPosition({0.45f, 3, 0.45f});
             ball->addComponent<SphereCollider>()->radius = 0.3f;
             ball->addComponent<Rigidbody>()->mass = 50;
             s.w.seconds(2);
         },
         [=](LoadScene& s) { return movedAway(s) || angleBetween(s.load->rotation(), Quaternion()) > 2; }},
        {"a script lifts it: it falls again",
         {},
         [](LoadScene& s) {
             // In 0.3 s it falls about 0.44 m, to roughly 2.56. A crate still asleep would hang at
             // 3 and fail the upper bound.
             s.load->setPosition({0, 3, 0});
             s.w.seconds(0.3);
         },
         [](LoadScene& s) { return s.load->position().y < 2.9f && s.load->position().y > 1; }},
        {"a script pushes it",
         {},
         [](LoadScene& s) {
             // On a mass of 2, a force of 400 over one 0.02 s step adds a speed of 4 m/s.
             s.body->addForce({400, 0, 0});
             s.w.seconds(0.5);
         },
         movedAway},
        {"a script sets its velocity",
         {},
         [](LoadScene& s) {
             s.body->setVelocity({0, 0, 3});
             s.w.seconds(0.5);
         },
         movedAway},
        {"the shelf it stands on goes",
         [](LoadScene& s) {
             Node* shelf = s.w.node("Shelf");
             // The shelf's top is at 1.1, so a crate centred at 1.6 stands on it; once the shelf
             // is gone it drops to 0.5, in about half a second.
             shelf->setPosition({0, 1, 0});
             shelf->addComponent<BoxCollider>()->size = {2, 0.2f, 2};
             s.load->setPosition({0, 1.6f, 0});
         },
         [](LoadScene& s) {
             s.w->destroy(s.w->find("Shelf"));
             s.w.seconds(1);
         },
         [](LoadScene& s) { return s.load->position().y < 0.6f; }},
        {"gravity turns",
         {},
         [](LoadScene& s) {
             s.w->service<PhysicsWorld>().setGravity({0, 9.81f, 0});
             s.w.seconds(0.5);
         },
         movedAway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScene s;
        if (c.setUp) c.setUp(s);
        s.w.seconds(4);
        ASSERT_TRUE(s.body->isSleeping());
        // The check must fail before the act, or a case could pass without anything having
        // happened.
        ASSERT_FALSE(c.woke(s));
        c.act(s);
        // Judged by what the crate did and not by isSleeping, since it may have come to rest again
        // by now.
        EXPECT_TRUE(c.woke(s));
    }
}

TEST(BodySleep, ASleepingCarAnswersItsControlsInTheVeryNextStep) {
    for (const char* axis : {"Vertical", "Horizontal"}) {
        SCOPED_TRACE(axis);
        TestWorld w;
        addFloor(w);
        WheeledVehicle* car = addCar(w, 0);
        auto* body = car->getComponent<Rigidbody>();
        w.seconds(5);
        ASSERT_TRUE(body->isSleeping());
        const Vector3 rest = car->node().position();
        w->input().setAxis(axis, 1); // a turn alone creeps forward
        car->steerCreep = 0.5f;
        // Exactly one step, so a car that woke a step late would fail.
        untilStep(w);
        EXPECT_FALSE(body->isSleeping());
        EXPECT_GT(body->velocity().z, 0.01f);
        w.seconds(1);
        EXPECT_GT(car->node().position().z, rest.z + 0.1f);
    }
}

// Where things move, sleeping changes nothing that shows: a crate and a car settle (and sleep),
// the car drives into the crate and pushes it along, and both end where they end with every
// body kept awake.
TEST(BodySleep, WhatMovesEndsWhereItEndsWithBodiesKeptAwake) {
    struct Run {
        Vector3 crate, car;
        Quaternion crateTurn, carTurn;
        bool slept = false;
    };
    auto run = [](bool sleep) {
        LoadScene s;
        s.w->service<PhysicsWorld>().setBodiesSleep(sleep);
        WheeledVehicle* car = addCar(s.w, -6);
        auto* carBody = car->getComponent<Rigidbody>();
        Run r;
        for (int i = 0; i < 5 * 60; ++i) {
            s.w.frames(1);
            // Both must sleep in the same frame at least once; otherwise the comparison below
            // would say nothing about sleep.
            r.slept = r.slept || (s.body->isSleeping() && carBody->isSleeping());
        }
        s.w->input().setAxis("Vertical", 1);
        s.w.seconds(2.5);
        s.w->input().setAxis("Vertical", 0);
        // Lets the car and crate slow down with no throttle before their places are compared.
        s.w.seconds(3);
        r.crate = s.load->position();
        r.crateTurn = s.load->rotation();
        r.car = car->node().position();
        r.carTurn = car->node().rotation();
        return r;
    };
    const Run awake = run(false), sleeping = run(true);
    EXPECT_FALSE(awake.slept);
    EXPECT_TRUE(sleeping.slept);
    // Guards against a run where the car never reached the crate, in which the two results would
    // agree for nothing.
    EXPECT_GT(awake.crate.z, 2); // pushed
    EXPECT_LT((sleeping.crate - awake.crate).length(), 0.02f);
    EXPECT_LT((sleeping.car - awake.car).length(), 0.02f);
    EXPECT_LT(angleBetween(sleeping.crateTurn, awake.crateTurn), 1);
    EXPECT_LT(angleBetween(sleeping.carTurn, awake.carTurn), 1);
}
