#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsRecorder.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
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
// resting cart. Every event and, each frame, the cart's velocities and the crate's pose, at
// full precision.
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
        auto record = [&] {
            w.frames(1);
            for (auto& l : takeLines(w))
                lines.push_back(l);
            lines.push_back("cart " + exact(cartBody->velocity()) + " / " +
                            exact(cartBody->angularVelocity()));
            if (crate) lines.push_back("crate " + exact(crate->position()) + " " + exact(crate->rotation()));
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
        wait(150);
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
    EXPECT_EQ(count("Crate: hit Floor/Untagged"), 1);
}
