#include "engine/camera/Camera.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

TEST(Camera, WorldAndScreenPointsRoundTrip) {
    TestWorld w;
    Node* n = w.node("Cam");
    n->setTag("MainCamera");
    n->setPosition({0, 5, -10});
    n->setLocalEulerAngles({20, 10, 0});
    auto* cam = n->addComponent<Camera>();
    ASSERT_EQ(Camera::main(w.world()), cam);
    // A point straight ahead lands in the middle of the screen.
    Vector3 ahead = n->position() + n->forward() * 7;
    Vector3 s = cam->worldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 640, 1e-2);
    EXPECT_NEAR(s.y, 360, 1e-2);
    EXPECT_NEAR(s.z, 7, 1e-4);
    for (Vector3 p : {Vector3{1, 2, 3}, Vector3{-4, 0, 8}, Vector3{3, 6, 1}}) {
        Vector3 back = cam->screenToWorldPoint(cam->worldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        EXPECT_NEAR(back.z, p.z, 1e-3);
    }
    // Up in the world is up on the screen (smaller y).
    EXPECT_LT(cam->worldToScreenPoint(ahead + n->up()).y, s.y);
    n->setActive(false);
    EXPECT_EQ(Camera::main(w.world()), nullptr);
}
