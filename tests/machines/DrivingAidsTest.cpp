/*
 * Drives a simulated four-wheeled car to check two driving aids by where the car ends up. Each
 * case builds its own world, so no pose or speed carries over. Simulated time must pass between
 * steps: first for the car to drop and settle, then for the aid to act before the result is read.
 */
#include "engine/core/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "machines/FollowCamera.hpp"
#include "machines/PlayAreaLimits.hpp"
#include "machines/VehicleReset.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A small four-wheeled car on a wide floor.
struct Car {
    TestWorld w;
    // Built from w, so w must stay declared above it: members initialise in declaration order.
    Node* car = w.node("Car");
    Rigidbody* body = nullptr;

    explicit Car(Vector3 euler = {}) {
        Node* ground = w.node("Ground");
        // Half the box's height of 1 below zero puts the floor's top at y = 0.
        ground->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {400, 1, 400};
        car->setPosition({0, 1, 0});
        car->setEulerAngles(euler);
        body = car->addComponent<Rigidbody>();
        body->mass = 800;
        car->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4};
        auto* vehicle = car->addComponent<WheeledVehicle>();
        for (Vector3 at : {Vector3{-0.85f, -0.3f, 1.4f}, Vector3{0.85f, -0.3f, 1.4f},
                           Vector3{-0.85f, -0.3f, -1.4f}, Vector3{0.85f, -0.3f, -1.4f}}) {
            Node* wheel = w.node("Wheel", car);
            wheel->setLocalPosition(at);
            VehicleWheel info;
            info.node = wheel;
            // The pair at z = 1.4 steers; the pair at -1.4 does not.
            info.steers = at.z > 0;
            vehicle->wheels.push_back(info);
        }
    }
};

} // namespace

TEST(VehicleReset, PutsATippedVehicleBackOnItsWheelsFacingItsWay) {
    for (Vector3 tipped : {Vector3{0, 40, 90}, Vector3{0, 200, 180}, Vector3{-90, 30, 0}}) {
        SCOPED_TRACE(testing::Message() << "tipped " << tipped.x << " " << tipped.y << " " << tipped.z);
        Car c(tipped);
        c.w.seconds(2);
        // Read after the fall, which may itself turn the car, and before the reset.
        float heading = FollowCamera::heading(*c.car);
        auto* reset = c.w.node("ResetButton")->addComponent<VehicleReset>();
        reset->vehicle = c.car;
        reset->ResetVehicle();
        c.w.seconds(2);
        EXPECT_GT(c.car->up().y, 0.98f);
        EXPECT_NEAR(FollowCamera::heading(*c.car), heading, 1);
        EXPECT_LT(c.body->velocity().length(), 0.3f);
    }
}

TEST(PlayAreaLimits, AVehicleDrivenAtAnEdgeIsHeldNearItAndComesBack) {
    Car c;
    auto* limits = c.car->addComponent<PlayAreaLimits>();
    limits->min = {-5, 0, -5};
    limits->max = {5, 0, 5};
    c.w.seconds(1);
    c.w->input().setAxis("Vertical", 1); // full throttle, straight at the far edge
    c.w.seconds(10);
    EXPECT_LT(c.car->position().z, 7);
    // Shows the car really reached the edge at 5 instead of stalling early; the bound above allows
    // under 2 of overshoot.
    EXPECT_GT(c.car->position().z, 4);
    c.w->input().setAxis("Vertical", 0);
    c.w.seconds(5);
    EXPECT_LT(c.car->position().z, 5.3f);
}
