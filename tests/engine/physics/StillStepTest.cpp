#include "engine/core/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsRecorder.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "support/TestWorld.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::PhysicsRecorder;
using candy::test::takeLines;
using candy::test::TestWorld;

namespace {

std::string exact(Vector3 v) {
    return fmt::format("{:a} {:a} {:a}", v.x, v.y, v.z);
}

std::string exact(Quaternion q) {
    return fmt::format("{:a} {:a} {:a} {:a}", q.x, q.y, q.z, q.w);
}

// A scene that stands still for long stretches between moves: a kinematic cart with a riding
// sensor drives into a trigger gate, waits there, turns, leaves; a kinematic ball rests on the
// floor for a while (a solid contact); then a dynamic crate drops onto the floor next to the
// resting cart, falls asleep and is pushed by the cart; last a car settles on its springs,
// falls asleep and drives off. Every event and, each frame, the cart's velocities and the
// crate's and the car's poses and whether they sleep, at full precision.
struct StillScene {
    std::vector<std::string> lines;
    std::uint64_t skipped = 0;

    explicit StillScene(bool skipStillSteps) {
        TestWorld w;
        w->service<PhysicsWorld>().setSkipStillSteps(skipStillSteps);
        Node* floor = w.node("Floor");
        floor->setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->size = {20, 1, 20};
        Node* gate = w.node("Gate");
        gate->setPosition({3, 0.5f, 0});
        gate->addComponent<BoxCollider>()->isTrigger = true;
        gate->addComponent<PhysicsRecorder>();
        Node* cart = w.node("Cart");
        cart->setPosition({0, 0.6f, 0});
        auto* cartBody = cart->addComponent<Rigidbody>();
        cartBody->isKinematic = true;
        cart->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        cart->addComponent<PhysicsRecorder>();
        Node* sensor = w.node("Sensor", cart);
        sensor->setLocalPosition({0.6f, 0, 0});
        auto* sphere = sensor->addComponent<SphereCollider>();
        sphere->radius = 0.2f;
        sphere->isTrigger = true;
        sensor->addComponent<PhysicsRecorder>();

        Node* crate = nullptr;
        Node* car = nullptr;
        auto record = [&] {
            w.frames(1);
            for (auto& l : takeLines(w))
                lines.push_back(l);
            lines.push_back("cart " + exact(cartBody->velocity()) + " / " +
                            exact(cartBody->angularVelocity()));
            for (Node* n : {crate, car})
                if (n)
                    lines.push_back(n->name() + " " + exact(n->position()) + " " + exact(n->rotation()) +
                                    (n->getComponent<Rigidbody>()->isSleeping() ? " asleep" : ""));
        };
        auto wait = [&](int frames) {
            for (int i = 0; i < frames; ++i)
                record();
        };
        wait(30);
        for (int i = 0; i < 30; ++i) { // into the gate
            cart->setPosition(cart->position() + Vector3{0.1f, 0, 0});
            record();
        }
        wait(60);
        cart->setEulerAngles({0, 30, 0});
        wait(40);
        sphere->radius = 0.3f;
        wait(20);
        for (int i = 0; i < 20; ++i) { // out again
            cart->setPosition(cart->position() + Vector3{0, 0, 0.1f});
            record();
        }
        wait(40);
        Node* ball = w.node("Ball");
        ball->setPosition({-3, 0.25f, 0});
        ball->addComponent<Rigidbody>()->isKinematic = true;
        ball->addComponent<SphereCollider>()->radius = 0.25f;
        ball->addComponent<PhysicsRecorder>();
        wait(40);
        w->destroy(ball);
        wait(40);
        crate = w.node("Crate");
        crate->setPosition({1, 2, 0.3f});
        crate->setEulerAngles({10, 20, 30});
        crate->addComponent<Rigidbody>();
        crate->addComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        crate->addComponent<PhysicsRecorder>();
        wait(300);
        for (int i = 0; i < 40; ++i) { // against the sleeping crate
            cart->setPosition(cart->position() + Vector3{-0.05f, 0, -0.05f});
            record();
        }
        wait(200);
        car = w.node("Car");
        car->setPosition({-5, 1, -6});
        car->addComponent<Rigidbody>()->mass = 800;
        car->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 3};
        auto* vehicle = car->addComponent<WheeledVehicle>();
        vehicle->coastBrake = 1; // stands where it is left
        for (float x : {-0.85f, 0.85f})
            for (float z : {1.1f, -1.1f}) {
                Node* wheel = w.node("Wheel", car);
                wheel->setLocalPosition({x, -0.3f, z});
                VehicleWheel info;
                info.node = wheel;
                info.steers = z > 0;
                vehicle->wheels.push_back(info);
            }
        wait(500);
        w->input().setAxis("Vertical", 1);
        wait(40);
        w->input().setAxis("Vertical", 0);
        wait(100);
        lines.push_back(car->position().z > -5 ? "car drove" : "car stood");
        skipped = w->service<PhysicsWorld>().skippedSteps();
    }
};

} // namespace

TEST(StillSteps, SkippingStepsBeforeWhichNothingMovedChangesNoEventVelocityOrPose) {
    const StillScene full(false), skipping(true);
    EXPECT_EQ(full.skipped, 0u);
    // Waits of 30 to 60 frames hold 20 to 50 steps each; all but the first two of each are still.
    EXPECT_GT(skipping.skipped, 100u);
    ASSERT_EQ(skipping.lines.size(), full.lines.size());
    for (size_t i = 0; i < full.lines.size(); ++i)
        ASSERT_EQ(skipping.lines[i], full.lines[i]) << "line " << i;
    // The scene did what it was made for: stays while waiting inside, a ball that touched the
    // floor, and a crate that came to rest.
    auto count = [&](const std::string& line) {
        return std::count(full.lines.begin(), full.lines.end(), line);
    };
    EXPECT_GT(count("Gate: stay Cart"), 40);
    EXPECT_GT(count("Gate: stay Sensor"), 40);
    EXPECT_EQ(count("Ball: hit Floor/Untagged"), 1);
    EXPECT_GE(count("Crate: hit Floor/Untagged"), 1);
    EXPECT_EQ(count("Cart: hit Crate/Untagged"), 1);
    auto asleep = [&](const std::string& name) {
        return std::count_if(full.lines.begin(), full.lines.end(), [&](const std::string& l) {
            return l.starts_with(name + " ") && l.ends_with(" asleep");
        });
    };
    EXPECT_GT(asleep("Crate"), 50);
    EXPECT_GT(asleep("Car"), 50);
    EXPECT_EQ(count("car drove"), 1); // woken by its controls
}
