#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsRecorder.hpp"
#include "support/TestWorld.hpp"

#include <cstring>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::PhysicsRecorder;
using candy::test::takeLines;
using candy::test::TestWorld;
using Lines = std::vector<std::string>;

namespace {

Node* floorBox(TestWorld& w) {
    Node* floor = w.node("Floor");
    floor->setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {10, 1, 10};
    floor->addComponent<PhysicsRecorder>();
    return floor;
}

// A floor of triangles, its top at y = 0 like the box floor's.
Node* floorMesh(TestWorld& w, Mesh& plane) {
    Node* floor = w.node("Floor");
    floor->addComponent<MeshCollider>()->mesh = &plane;
    floor->addComponent<PhysicsRecorder>();
    return floor;
}

void expectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(Rigidbody, ATaggedBodyHittingAVolumeReportsCollisionEnterWithNameAndTagOnBothSides) {
    // The crate's volume sits on its own node, or on a child of the body's node: either way the
    // other side hears of the body's node, and both the volume's and the body's node hear it.
    auto plane = Mesh::plane({10, 10}, 4);
    for (int variant = 0; variant < 3; ++variant) {
        const bool onChild = variant == 1, meshFloor = variant == 2;
        SCOPED_TRACE(onChild ? "volume on a child"
                             : (meshFloor ? "floor of triangles" : "volume on the body"));
        TestWorld w;
        Node* floor = meshFloor ? floorMesh(w, *plane) : floorBox(w);
        Node* crate = w.node("Crate");
        crate->setTag("PickAble");
        crate->setPosition({0, 1.5f, 0});
        crate->addComponent<Rigidbody>();
        crate->addComponent<PhysicsRecorder>();
        Node* volume = onChild ? w.node("Lid", crate) : crate;
        volume->addComponent<BoxCollider>();
        if (onChild) volume->addComponent<PhysicsRecorder>();
        w.seconds(2);

        Lines expected = {"Floor: hit Crate/PickAble", "Crate: hit Floor/Untagged"};
        if (onChild) expected.insert(expected.begin() + 1, "Lid: hit Floor/Untagged");
        EXPECT_EQ(takeLines(w), expected); // once, though it rests there
        auto& seen = *crate->getComponent<PhysicsRecorder>();
        EXPECT_EQ(seen.last.otherCollider, floor->getComponent<Collider>());
        expectNear(seen.last.normal, {0, 1, 0}, 1e-3f); // towards the crate
        EXPECT_NEAR(seen.last.point.y, 0, 0.1f);        // it sinks in a little in the step it lands
        EXPECT_EQ(floor->getComponent<PhysicsRecorder>()->last.otherCollider,
                  volume->getComponent<BoxCollider>());
        EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
    }
}

TEST(Rigidbody, ReparentedBodyWithItsRigidBodyRemovedKeepsItsPoseAndFollowsItsParent) {
    TestWorld w;
    Node* crate = w.node("Crate");
    crate->setPosition({0, 5, 0});
    crate->addComponent<BoxCollider>();
    auto* rb = crate->addComponent<Rigidbody>();
    rb->setAngularVelocity({0, 2, 0});
    w.frames(10);
    Node* hook = w.node("Hook");
    hook->setPosition({3, 1, 0});
    hook->setLocalEulerAngles({0, 30, 0});

    const Vector3 pos = crate->position();
    const Quaternion rot = crate->rotation();
    crate->setParent(hook, true);
    expectNear(crate->position(), pos, 1e-5f);
    w->destroy(rb);
    w.frames(1); // the physics step of this frame still moves it; then the body is gone
    const Vector3 kept = crate->position();
    EXPECT_EQ(crate->getComponent<Rigidbody>(), nullptr);
    EXPECT_LT(angleBetween(crate->rotation(), rot), 5.0f);
    w.seconds(1);
    expectNear(crate->position(), kept, 1e-5f); // no more falling

    hook->setPosition(hook->position() + Vector3{1, 0, 0});
    expectNear(crate->position(), kept + Vector3{1, 0, 0}, 1e-5f);
    // Its volume is static now and follows the node: a ray finds it where it went.
    w.frames(2);
    RaycastHit hit;
    const Vector3 at = crate->position();
    ASSERT_TRUE(Physics::raycast(w.world(), {at + Vector3{0, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.node, crate);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

namespace {

// Pulls its body towards the origin with a force proportional to the distance, and records
// each step's change of velocity next to what F / m x step predicts.
struct Spring : Behaviour {
    float k = 3;
    ForceMode mode = ForceMode::Force;
    Vector3 lastVelocity, lastForce;
    bool primed = false;
    std::vector<std::pair<Vector3, Vector3>> changes; // (seen, predicted)
    void onFixedUpdate() override {
        auto* rb = getComponent<Rigidbody>();
        const float perMass = mode == ForceMode::Acceleration ? 1.0f : 1.0f / rb->mass;
        if (primed) changes.emplace_back(rb->velocity() - lastVelocity, lastForce * perMass * 0.02f);
        lastVelocity = rb->velocity();
        lastForce = (Vector3() - node().position()) * k;
        rb->addForce(lastForce, mode);
        primed = true;
    }
};

} // namespace

TEST(Rigidbody, ForcesChangeVelocityByForceOverMassTimesTheStepAndImpulsesAtOnce) {
    struct Case {
        float mass;
        ForceMode mode;
    } cases[] = {{1, ForceMode::Force}, {2.5f, ForceMode::Force}, {2.5f, ForceMode::Acceleration}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        TestWorld w;
        Node* load = w.node("Load");
        load->setPosition({4, 1, -2});
        load->addComponent<SphereCollider>();
        auto* rb = load->addComponent<Rigidbody>();
        rb->mass = c.mass;
        rb->useGravity = false;
        auto* spring = load->addComponent<Spring>();
        spring->mode = c.mode;
        w.frames(30);
        ASSERT_GE(spring->changes.size(), 20u);
        for (auto& [seen, predicted] : spring->changes)
            expectNear(seen, predicted, 1e-5f);
        EXPECT_LT(load->position().x, 4.0f); // pulled in
    }

    // Impulses change the velocity by J / m before the next step; velocity writes hold.
    TestWorld w;
    Node* ball = w.node("Ball");
    ball->addComponent<SphereCollider>();
    auto* rb = ball->addComponent<Rigidbody>();
    rb->mass = 0.5f;
    rb->useGravity = false;
    w.frames(2);
    rb->addForce({1, 2, 0}, ForceMode::Impulse);
    candy::test::untilStep(w);
    expectNear(rb->velocity(), {2, 4, 0}, 1e-5f);
    rb->setVelocity({0, 0, 3});
    expectNear(rb->velocity(), {0, 0, 3}, 0);
    const float z = ball->position().z;
    candy::test::untilStep(w);
    EXPECT_NEAR(ball->position().z, z + 3 * 0.02f, 1e-5f);
}

TEST(Rigidbody, HeadlessRunsAreReproducibleBitForBit) {
    auto run = [] {
        TestWorld w;
        floorBox(w);
        std::vector<Node*> boxes;
        for (int i = 0; i < 12; ++i) {
            Node* b = w.node("Box" + std::to_string(i));
            b->setPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                            0.1f * static_cast<float>(i % 2)});
            b->setLocalEulerAngles({0, 17.0f * static_cast<float>(i), 5});
            b->addComponent<BoxCollider>();
            b->addComponent<Rigidbody>();
            boxes.push_back(b);
        }
        w.seconds(3);
        std::vector<float> out;
        for (Node* b : boxes) {
            Vector3 p = b->position();
            Quaternion q = b->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST(Rigidbody, MovingTheNodeOfADynamicBodyTeleportsItWithItsVelocity) {
    TestWorld w;
    Node* ball = w.node("Ball");
    ball->addComponent<SphereCollider>();
    auto* rb = ball->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({1, 0, 0});
    candy::test::untilStep(w);
    ball->setPosition({10, 2, 0});
    candy::test::untilStep(w);
    expectNear(ball->position(), {10.02f, 2, 0}, 1e-5f);
    expectNear(rb->velocity(), {1, 0, 0}, 1e-6f);
    // Made kinematic, it stays where its node is put; let go, it keeps the speed it was moved at.
    rb->isKinematic = true;
    w.frames(6);
    const Vector3 held = ball->position();
    w.frames(6);
    expectNear(ball->position(), held, 0);
    for (int i = 1; i <= 5; ++i) {
        ball->setPosition(held + Vector3{0, 0, 0.1f * static_cast<float>(i)});
        candy::test::untilStep(w);
    }
    rb->isKinematic = false;
    candy::test::untilStep(w);
    expectNear(rb->velocity(), {0, 0, 5}, 1e-3f);
}
