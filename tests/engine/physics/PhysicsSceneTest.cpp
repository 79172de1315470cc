/*
 * Builds a small level from JSON with SceneBuilder, hangs its roots in a test world and checks
 * both the loaded fields and how the result behaves. After two simulated seconds a ball must lie
 * on the floor, and rays must hit the mesh and the capsule where the level data puts them. A
 * second level names the abstract Collider class and must be refused with an error that says
 * where.
 */
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "support/TestWorld.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A value starting with # refers to an id elsewhere in the level: "#sheet" to the mesh asset and
// "#w" to the wheel, a child node that comes later in the text than the component using it.
const char* kScene = R"({
  "assets": [{"id": "sheet", "class": "Mesh", "fields": {"primitive": "Quad", "size": [2, 2, 0]}}],
  "nodes": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"class": "BoxCollider", "fields": {"size": [20, 1, 20], "center": [0, 0, 0]}}]},
    {"name": "Ball", "transform": {"position": [0, 3, 0]},
     "components": [{"class": "SphereCollider", "fields": {"radius": 0.25}},
                    {"class": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "freezeRotation": true}}]},
    {"name": "Pill", "transform": {"position": [4, 0.5, 0]},
     "components": [{"class": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3, "direction": "Z", "isTrigger": true}}]},
    {"id": "canvas", "name": "Canvas", "transform": {"position": [0, 1, 5]},
     "components": [{"class": "MeshCollider", "fields": {"mesh": "#sheet", "enabled": true}}]},
    {"id": "bus", "name": "Bus", "transform": {"position": [-5, 1, 0]},
     "components": [{"class": "Rigidbody", "fields": {"mass": 500}},
                    {"class": "BoxCollider", "fields": {"size": [1.8, 0.6, 4]}},
                    {"class": "WheeledVehicle", "fields": {"canControl": false, "throttleAxis": "Gas",
                      "wheels": [{"node": "#w", "radius": 0.35, "steers": true, "motor": false}]}}],
     "children": [{"id": "w", "name": "Wheel", "transform": {"position": [0, -0.4, 1.4]}}]}
  ]
})";

} // namespace

TEST(PhysicsScene, VolumesBodiesAndVehiclesLoadFromLevelData) {
    TestWorld w;
    SceneBuilder builder(w.world(), "physics.json", "");
    ASSERT_TRUE(builder.prepare(Json::parse(kScene)) && builder.buildAll()) << builder.error();
    // release() gives up the owning pointer as the root goes under the scene root, where the
    // lookups by name below expect it.
    for (auto& root : builder.take().roots)
        root.release()->setParent(w->sceneRoot(), false);

    auto* ball = w->find("Ball")->getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(ball->mass, 2);
    EXPECT_FLOAT_EQ(ball->drag, 0.5f);
    EXPECT_TRUE(ball->freezeRotation);
    auto* pill = w->find("Pill")->getComponent<CapsuleCollider>();
    EXPECT_EQ(pill->direction, CapsuleDirection::Z);
    EXPECT_TRUE(pill->isTrigger);
    auto* bus = w->find("Bus")->getComponent<WheeledVehicle>();
    ASSERT_EQ(bus->wheels.size(), 1u);
    EXPECT_EQ(bus->wheels[0].node.get(), w->find("Wheel"));
    EXPECT_FALSE(bus->wheels[0].motor);
    EXPECT_EQ(bus->throttleAxis, "Gas");

    w.seconds(2);
    // The floor is 1 high around y = -0.5, so its top is at 0 and a ball of radius 0.25 rests with
    // its centre at 0.25.
    EXPECT_NEAR(w->find("Ball")->position().y, 0.25f, 0.02f); // fell onto the floor
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(w.world(), {{0.5f, 1.5f, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.node->name(), "Canvas");
    // The ray meets the 2 x 2 sheet 0.5 right of and 0.5 above its centre at (0, 1), so both
    // coordinates are (0.5 + 1) / 2 = 0.75.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-3);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-3);
    // A capsule along z, 3 long: a ray along x at z = 1.2 meets the rounded end, 0.2 past the
    // straight part.
    ASSERT_TRUE(Physics::raycast(w.world(), {{8, 0.5f, 1.2f}, {-1, 0, 0}}, hit));
    EXPECT_EQ(hit.node->name(), "Pill");
    // At 0.2 past the straight part the cap's half width is sqrt(0.5² - 0.2²), about 0.458. The
    // axis is 4 from the ray's start, so the hit comes at about 3.542.
    EXPECT_NEAR(hit.distance, 4 - std::sqrt(0.25f - 0.04f), 1e-4);
}

TEST(PhysicsScene, TheAbstractVolumeIsNotAComponentOfItsOwn) {
    TestWorld w;
    SceneBuilder builder(w.world(), "bad.json", "");
    bool ok = builder.prepare(Json::parse(R"({"nodes": [{"components": [{"class": "Collider"}]}]})")) &&
              builder.buildAll() && !builder.failed();
    EXPECT_FALSE(ok);
    // rfind with position 0 matches only at the start, so the error has to begin with the file
    // name and the path to the faulty class.
    EXPECT_EQ(builder.error().rfind(
                  "bad.json: nodes[0].components[0].class: expected a registered component class", 0),
              0u)
        << builder.error();
}
