/*
 * Drives a four-wheeled bus over flat ground and checks how throttle, steering, brakes, creep and
 * the speed cap act on it. BusScene builds ground, body and wheels and lets a second pass, so a
 * test starts with the vehicle at rest. The test then sets the vehicle's options and the input
 * axes, lets frames run, and reads speed, position and heading back. An axis keeps its value until
 * it is set again, and each case of a loop builds a fresh scene, so no motion or input carries
 * over.
 */
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/core/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The world must stay declared before the bus: members are initialised in order, and the bus node
// is made from the world.
struct BusScene {
    TestWorld w;
    Node* bus = w.node("Bus");
    WheeledVehicle* vehicle = nullptr;
    std::vector<Node*> wheels;

    BusScene() {
        Node* ground = w.node("Ground");
        ground->setPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, so the surface the wheels meet lies at y = 0.
        ground->addComponent<BoxCollider>()->size = {400, 1, 400};
        bus->setPosition({0, 1, 0});
        bus->addComponent<Rigidbody>()->mass = 800;
        auto* body = bus->addComponent<BoxCollider>();
        body->size = {1.8f, 0.6f, 4};
        body->center = {0, 0.2f, 0};
        vehicle = bus->addComponent<WheeledVehicle>();
        // The order matters to the tests: 0 and 1 are the front pair, which steers (z > 0), 2 and
        // 3 the rear pair. Index 0 is front left.
        for (Vector3 at : {Vector3{-0.85f, -0.3f, 1.4f}, Vector3{0.85f, -0.3f, 1.4f},
                           Vector3{-0.85f, -0.3f, -1.4f}, Vector3{0.85f, -0.3f, -1.4f}}) {
            Node* wheel = w.node("Wheel", bus);
            wheel->setLocalPosition(at);
            wheels.push_back(wheel);
            VehicleWheel info;
            info.node = wheel;
            info.steers = at.z > 0;
            vehicle->wheels.push_back(info);
        }
        w.seconds(1); // settle on the springs
    }
};

} // namespace

TEST(WheeledVehicle, ThrottleDrivesItForwardAndWithoutControlItStaysBraked) {
    for (bool control : {true, false}) {
        SCOPED_TRACE(control ? "under control" : "control off");
        BusScene s;
        EXPECT_LT(s.vehicle->currentSpeed(), 0.5f);
        // The body's box reaches 0.1 below the bus origin (0.2 - 0.6 / 2), so a bus lying on its
        // belly would sit near y = 0.1.
        EXPECT_GT(s.bus->position().y, 0.5f); // standing on its wheels, not its belly
        const Vector3 start = s.bus->position();
        // Taken after settling, so the turn measured later comes from the drive alone.
        const Quaternion wheelTurn = s.wheels[0]->localRotation();
        s.vehicle->canControl = control;
        s.w->input().setAxis("Vertical", 1);
        s.w.seconds(3);
        if (control) {
            EXPECT_GT(s.vehicle->currentSpeed(), 5);
            EXPECT_GT(s.bus->position().z, start.z + 2);
            // The wheels came along, and rolled.
            EXPECT_NEAR(s.wheels[0]->localPosition().z, 1.4f, 0.05f);
            EXPECT_GT(angleBetween(s.wheels[0]->localRotation(), wheelTurn), 1);
        } else {
            // The throttle is held here as well; with canControl off it must move the bus less
            // than 5 cm in three seconds.
            EXPECT_LT(s.vehicle->currentSpeed(), 0.5f);
            EXPECT_NEAR(s.bus->position().z, start.z, 0.05f);
        }
    }
}

TEST(WheeledVehicle, SteeringRightTurnsItClockwiseSeenFromAbove) {
    BusScene s;
    s.w->input().setAxis("Vertical", 1);
    s.w->input().setAxis("Horizontal", 1);
    s.w.seconds(2);
    EXPECT_GT(s.bus->position().x, 0.5f);
    // signedAngle makes a left turn negative, where a plain heading could read as nearly 360.
    const float heading = signedAngle(s.bus->eulerAngles().y);
    EXPECT_GT(heading, 5);
    EXPECT_LT(heading, 180);
    EXPECT_GT(signedAngle(s.wheels[0]->localEulerAngles().y), 5); // front wheels turned
    EXPECT_NEAR(signedAngle(s.wheels[2]->localEulerAngles().y), 0, 1);
}

TEST(WheeledVehicle, ASpeedCapHoldsBothWaysAndIsOffByDefault) {
    struct Case {
        float cap;
        float throttle;
    };
    // A cap of 0 means no cap. The reverse case expects a positive speed too, so currentSpeed does
    // not carry the direction.
    for (Case c : {Case{0, 1}, Case{12, 1}, Case{12, -1}}) {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", throttle " << c.throttle);
        BusScene s;
        s.vehicle->maxSpeed = c.cap;
        s.w->input().setAxis("Vertical", c.throttle);
        float top = 0;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            s.w.frames();
            // The peak over all 12 seconds is kept, because a brief overshoot would be missed by
            // reading the speed at the end.
            top = std::max(top, s.vehicle->currentSpeed());
        }
        if (c.cap == 0) {
            EXPECT_GT(top, 20); // uncapped, the same motor goes well past the cap
        } else {
            EXPECT_LE(top, c.cap + 0.3f);
            EXPECT_GT(s.vehicle->currentSpeed(), c.cap - 1.5f); // and it still drives at it
        }
    }
}

// The start speed is in metres per second and the cap in km/h: 12 * 3.6 = 43.2 against 10. Falling
// below 10.3 within two frames takes active slowing; merely cutting the motor would leave the bus
// rolling.
TEST(WheeledVehicle, ACappedVehiclePushedPastItsCapIsHeldBack) {
    BusScene s;
    s.vehicle->maxSpeed = 10;
    s.bus->getComponent<Rigidbody>()->setVelocity(s.bus->forward() * 12); // 43 km/h, no throttle
    s.w.frames();
    s.w.frames();
    EXPECT_LE(s.vehicle->currentSpeed(), 10.3f);
}

TEST(WheeledVehicle, WithCreepATurnButtonAloneDrivesForwardSlowlyAndTurns) {
    for (float creep : {0.0f, 0.4f}) {
        SCOPED_TRACE(testing::Message() << "creep " << creep);
        BusScene s;
        s.vehicle->steerCreep = creep;
        s.vehicle->maxSpeed = 8;
        s.w->input().setAxis("Horizontal", -1); // left, and nothing else held
        s.w.seconds(4);
        const float heading = signedAngle(s.bus->eulerAngles().y);
        if (creep == 0) {
            EXPECT_LT(s.vehicle->currentSpeed(), 0.5f);
            EXPECT_NEAR(heading, 0, 1);
        } else {
            EXPECT_GT(s.vehicle->currentSpeed(), 1);
            EXPECT_LE(s.vehicle->currentSpeed(), 8.3f);
            EXPECT_LT(heading, -10); // turned left while creeping
            EXPECT_GT(s.bus->position().z, 1);
        }
        // Throttle given with the turn is the driver's own, creep or not: reverse goes back.
        s.w->input().setAxis("Vertical", -1);
        const Vector3 at = s.bus->position();
        s.w.seconds(2);
        // Movement is projected on the bus's own forward direction, since after creeping it no
        // longer faces along z. A negative result means it went backwards.
        EXPECT_LT(dot(s.bus->position() - at, s.bus->forward()), -0.3f);
    }
}

TEST(WheeledVehicle, WithACoastBrakeLettingGoStopsItWhereItIs) {
    struct Case {
        float coastBrake;
        // Read only when the coast brake is on. From 12 km/h, about 3.3 m/s, 2.5 m allows roughly
        // a second and a half of even braking.
        float within; // metres rolled on after letting go
    };
    for (Case c : {Case{0, 0}, Case{0.6f, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << "coast brake " << c.coastBrake);
        BusScene s;
        s.vehicle->coastBrake = c.coastBrake;
        s.vehicle->maxSpeed = 12;
        s.w->input().setAxis("Vertical", 1);
        s.w.seconds(4); // driving at the cap: the coast brake does not hold back a driven vehicle
        EXPECT_GT(s.vehicle->currentSpeed(), 10);
        s.w->input().setAxis("Vertical", 0);
        const float z = s.bus->position().z;
        s.w.seconds(4);
        const float rolled = s.bus->position().z - z;
        if (c.coastBrake == 0) {
            EXPECT_GT(rolled, 5); // it coasts on
        } else {
            EXPECT_LT(rolled, c.within);
            EXPECT_LT(s.vehicle->currentSpeed(), 0.3f);
        }
    }
}
