/*
 * Implements the parts of the math types that need roots, trigonometry or text. The rotation
 * functions share the order y * x * z, so euler and eulerAngles have to change together. Lengths
 * near zero are caught in the normalising functions, which then give the zero vector or the
 * identity instead of dividing.
 */
#include "engine/core/Math.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace candy {

Vector3 Vector3::normalized() const {
    float len = length();
    return len > 1e-12f ? *this / len : Vector3::zero();
}

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(Vector3 d) {
    // angleAxis about the unit axes, whose normalising changes nothing and is left out: the
    // same arithmetic, bit for bit (a zero axis component times the sine keeps its sign).
    auto about = [](float degrees, float ax, float ay, float az) {
        float half = degrees * kDegToRad * 0.5f;
        float s = std::sin(half);
        return Quaternion{ax * s, ay * s, az * s, std::cos(half)};
    };
    Quaternion qx = about(d.x, 1, 0, 0);
    Quaternion qy = about(d.y, 0, 1, 0);
    Quaternion qz = about(d.z, 0, 0, 1);
    // The rightmost factor acts first: z, then x, then y.
    return qy * qx * qz;
}

Quaternion Quaternion::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return identity();
    return {x / len, y / len, z / len, w / len};
}

// Gives q * v * inverse(q) for a unit quaternion with two cross products. A 90 degree turn about
// y, (0, 0.707, 0, 0.707), on v = (0, 0, 1) makes t = (1.414, 0, 0); the sum is (0, 0, 1) + (1, 0,
// 0) + (0, 0, -1) = (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

float wrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 stays -90 and becomes 270 here.
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360, which must become 0 to stay in range.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries needed for the z-x-y decomposition of M = Ry * Rx * Rz.
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m01 = 2 * (q.x * q.y - q.w * q.z);

    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Past about 89.7 degrees of pitch the cosine of x nears zero, and with it both arguments of
    // each atan2 below, so their angles would be mostly rounding noise.
    if (std::abs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: the y and z turns share one axis; put it all on y.
        ey = std::atan2(sx * m01, m00);
        // Euler (90, 50, 20) comes back as (90, 30, 0), which is the same rotation.
        ez = 0;
    }
    return {wrapAngle(ex * kRadToDeg), wrapAngle(ey * kRadToDeg), wrapAngle(ez * kRadToDeg)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrLength() < 1e-12f) return identity();
    Vector3 r = cross(up, f).normalized();
    // With `forward` parallel to the default up the cross product vanishes, so the z axis stands
    // in for up.
    if (r.sqrLength() < 1e-12f) r = cross(Vector3::forward(), f).normalized();
    Vector3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component that is large enough in that case, which keeps
    // s away from zero. For the identity the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// q and -q are the same rotation, hence the absolute value. The min keeps rounding from taking
// acos out of its domain.
float angleBetween(Quaternion a, Quaternion b) {
    float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Quaternion slerp(Quaternion a, Quaternion b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) is close to zero, so a normalised straight blend
    // replaces the division by it.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

std::string toString(Vector2 v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}
std::string toString(Vector3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
std::string toString(Quaternion q) {
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}
std::string toString(Color c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

} // namespace candy
