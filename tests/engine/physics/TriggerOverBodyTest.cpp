// A trigger volume that overlaps a body's own colliders (a drop zone over a truck's bed) still
// hears every other body that comes into it.

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsRecorder.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/TestWorld.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::PhysicsRecorder;
using candy::test::takeLines;
using candy::test::TestWorld;

namespace {

bool heard(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(TriggerOverBody, ALoadLoweredIntoATriggerOverATrucksBedEnters) {
    struct Case {
        const char* what;
        bool truckKinematic;
        float zoneHeight; // the zone's centre; 1.0 overlaps the bed, 3.0 stays above it
    } cases[] = {
        {"resting truck, zone overlapping its bed", false, 1.0f},
        {"kinematic truck, zone overlapping its bed", true, 1.0f},
        {"resting truck, zone above its bed", false, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        Node* ground = w.node("Ground");
        ground->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {20, 1, 20};

        Node* truck = w.node("Truck");
        truck->setPosition({0, 0.5f, 0});
        truck->addComponent<Rigidbody>()->isKinematic = c.truckKinematic;
        Node* chassis = w.node("Chassis", truck);
        chassis->addComponent<BoxCollider>()->size = {2, 1, 4};
        Node* bed = w.node("Bed", truck);
        bed->setLocalPosition({0, 0.6f, -0.5f});
        bed->addComponent<BoxCollider>()->size = {2, 0.2f, 2.4f};

        Node* zone = w.node("Zone");
        zone->setPosition({0, c.zoneHeight, -0.5f});
        zone->addComponent<BoxCollider>()->size = {2, 1.8f, 2.4f};
        zone->getComponent<BoxCollider>()->isTrigger = true;
        zone->addComponent<PhysicsRecorder>();

        Node* load = w.node("Load");
        load->setPosition({6, 5, -0.5f});
        load->addComponent<SphereCollider>()->radius = 0.35f;
        load->addComponent<Rigidbody>()->isKinematic = true;

        w.frames(180); // the truck settles, and sleeps
        const std::vector<std::string> settled = takeLines(w);
        EXPECT_EQ(heard(settled, "Zone: enter Bed"), c.zoneHeight < 2);
        // The bucket swings the load over the zone, then lowers it into it.
        for (int f = 0; f < 120; ++f) {
            const float t = static_cast<float>(f) / 119.0f;
            load->setPosition({6 * (1 - t), 5 - (5 - c.zoneHeight) * t, -0.5f});
            w.frames(1);
        }
        EXPECT_TRUE(heard(takeLines(w), "Zone: enter Load"));
    }
}
