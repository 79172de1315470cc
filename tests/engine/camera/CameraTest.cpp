#include "engine/camera/Camera.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(Camera, AChangedFieldOfViewTakesEffectInTheNextProjection) {
    TestWorld w;
    Node* n = w.node("Cam");
    auto* cam = n->addComponent<Camera>();
    const Vector3 p{2, 1, 10};
    for (float fov : {60.0f, 30.0f, 90.0f, 60.0f}) {
        SCOPED_TRACE(fov);
        cam->fieldOfView = fov;
        const Vector3 s = cam->worldToScreenPoint(p);
        // What the projection must give: the point's offset over the frustum's half height.
        const float t = std::tan(fov * 0.5f * kDegToRad);
        EXPECT_FLOAT_EQ(s.y, 360 - (1 / (10 * t)) * 360);
        const Vector3 back = cam->screenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}
