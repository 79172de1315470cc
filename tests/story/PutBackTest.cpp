/*
 * Knocks a wall piece over, resets it and checks its position, speed and angle, then hangs it on a
 * hook and resets it again.
 */
#include "story/PutBack.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace candy;
using candy::test::TestWorld;

// A wall piece knocked over and sliding away comes back upright and at rest; one that hangs
// from the hook stays on it.
TEST(PutBack, AFallenPieceComesBackUprightAndStillAHookedOneStays) {
    TestWorld w;
    Node* ground = w.node("Ground");
    // A box 1 m high centred at -0.5 has its top at y = 0, so the piece starts 0.05 above it (0.4
    // - 0.7 / 2).
    ground->setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {40, 1, 40};
    Node* piece = w.node("WallPiece");
    piece->setPosition({0, 0.4f, 2});
    piece->addComponent<BoxCollider>()->size = {1.4f, 0.7f, 0.3f};
    auto* body = piece->addComponent<Rigidbody>();
    auto* back = piece->addComponent<PutBack>();
    w.frames(1);
    piece->setEulerAngles({80, 30, 0});
    body->setVelocity({3, 0, 1});
    w.seconds(0.5);
    ASSERT_GT(piece->position().x, 0.5f);
    back->Reset();
    EXPECT_NEAR(piece->position().x, 0, 1e-4);
    EXPECT_NEAR(piece->position().z, 2, 1e-4);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4);
    w.seconds(1);
    EXPECT_NEAR(piece->position().x, 0, 0.01);
    // The remainder folds a full turn away, so 359.9 degrees counts as -0.1.
    EXPECT_NEAR(std::remainder(piece->eulerAngles().x, 360.0f), 0, 0.5);

    Node* hook = w.node("Hook");
    piece->setParent(hook, true);
    hook->setPosition({5, 3, 0});
    back->Reset();
    // Back at its first place the piece would be near x = 0, not 5.
    EXPECT_NEAR(piece->position().x, 5, 0.5);
}
