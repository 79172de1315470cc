/*
 * Pins the conventions for angles and rotations: the turning order, the direction of a turn, and
 * the ranges in which angles are read back. Most tests build a quaternion from Euler angles in
 * degrees and compare it, or the angles read from it, with known values. The last one asks for
 * identical bits instead of a tolerance.
 */
#include "engine/core/Math.hpp"

#include <cstring>
#include <gtest/gtest.h>

using namespace candy;

namespace {

// Compares one component at a time, so a failure names the axis that is off.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(Math, SingleAxisEulerRoundTrips) {
    const float angles[] = {0, 10, 45, 89, 135, 180, 200, 270, 350};
    for (float a : angles) {
        SCOPED_TRACE(a);
        expectNear(Quaternion::euler(0, a, 0).eulerAngles(), {0, a, 0});
        expectNear(Quaternion::euler(0, 0, a).eulerAngles(), {0, 0, a});
    }
    // The x angle has its own list, because only angles within 90 degrees of zero read back
    // unchanged. 280 and 350 stand for -80 and -10.
    for (float a : {0.f, 10.f, 45.f, 80.f, 280.f, 350.f}) {
        SCOPED_TRACE(a);
        expectNear(Quaternion::euler(a, 0, 0).eulerAngles(), {a, 0, 0});
    }
}

TEST(Math, XAngleComesFromMinus90To90) {
    // 120 degrees about x reads back as x = 60 with y and z flipped by 180.
    Vector3 e = Quaternion::euler(120, 0, 0).eulerAngles();
    EXPECT_NEAR(e.x, 60, 1e-3);
    EXPECT_NEAR(e.y, 180, 1e-3);
    EXPECT_NEAR(e.z, 180, 1e-3);
    // Every x angle read back lies in [0, 90] or [270, 360).
    for (float a = -180; a < 180; a += 7) {
        // An x beyond a quarter turn is folded back: 100 reads as 80, and -110 as -70, which is
        // given as 290. The small margin allows for rounding at the limits.
        float x = Quaternion::euler(a, 30, 20).eulerAngles().x;
        EXPECT_TRUE(x <= 90.001f || x >= 269.999f) << a;
    }
}

TEST(Math, EulerOrderIsZThenXThenY) {
    Quaternion q = Quaternion::euler(30, 40, 50);
    // The rightmost factor acts on a vector first, so this product turns about z, then x, then y.
    Quaternion expected = Quaternion::angleAxis(40, Vector3::up()) *
                          Quaternion::angleAxis(30, Vector3::right()) *
                          Quaternion::angleAxis(50, Vector3::forward());
    // Three axes fix a rotation fully. Comparing turned vectors also accepts a quaternion with all
    // signs reversed, which is the same rotation.
    for (Vector3 v : {Vector3::forward(), Vector3::up(), Vector3::right()})
        expectNear(q * v, expected * v);
    expectNear(q.eulerAngles(), {30, 40, 50});
}

TEST(Math, PositiveYTurnIsClockwiseFromAbove) {
    // Forward (z) turns towards right (x).
    expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

TEST(Math, SignedAngle) {
    EXPECT_FLOAT_EQ(signedAngle(350), -10);
    EXPECT_FLOAT_EQ(signedAngle(180), 180);
    // Just past the half turn the result wraps: 180.5 - 360 = -179.5, while 180 itself stays
    // positive.
    EXPECT_FLOAT_EQ(signedAngle(180.5f), -179.5f);
    EXPECT_FLOAT_EQ(signedAngle(30), 30);
    EXPECT_NEAR(signedAngle(Quaternion::euler(0, 0, 350).eulerAngles().z), -10, 1e-3);
}

TEST(Math, EulerIsExactlyTheProductOfItsThreeAxisTurns) {
    // Bit for bit, signed zeros included: animation writes and the transform cache compare bits.
    const float angles[] = {0.0f,    -0.0f,  1e-7f,   -30.0f,  30.0f, 90.0f,
                            179.99f, 180.0f, -270.5f, 720.25f, 1e6f};
    // Eleven values on each axis give 1331 combinations, among them both zeros and angles beyond a
    // full turn.
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                Quaternion e = Quaternion::euler({x, y, z});
                Quaternion p = Quaternion::angleAxis(y, Vector3::up()) *
                               Quaternion::angleAxis(x, Vector3::right()) *
                               Quaternion::angleAxis(z, Vector3::forward());
                // A comparison with == would take 0 and -0 as equal, so the bytes are compared.
                // The assertion ends the test at the first mismatch instead of reporting up to
                // 1331 of them.
                ASSERT_EQ(std::memcmp(&e, &p, sizeof e), 0) << x << " " << y << " " << z;
            }
}
