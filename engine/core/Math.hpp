/*
 * Defines small value types for positions, rotations and colours, with simple arithmetic inline
 * and the heavier functions only declared. Default vectors are zero, a default rotation is the
 * identity and a default colour is opaque white. Quaternion operators expect unit length and do
 * not restore it, so rounding builds up over long chains of products until normalized is called.
 */
#pragma once
// Game-facing math: 32-bit float vectors, quaternions and colours.
// Left-handed, y up, z forward. Euler angles are degrees; a rotation from Euler (x, y, z)
// turns about z first, then x, then y (q = qy * qx * qz).

#include <cmath>
#include <string>

namespace candy {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Compares floats exactly, so results reached by different arithmetic may differ. Zero equals
    // minus zero here, unlike in the bitwise test of Node::changeLocal.
    constexpr bool operator==(const Vector2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Does not guard against zero, which yields infinities or NaN; normalized tests the length
    // before it divides.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root; compare it with a squared limit, such as 4 for a length of 2.
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
constexpr float dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the operands sets the sign: cross(up, forward) is (1, 0, 0), which is right, and
// swapping them gives left.
constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, as node scales combine: (1, 2, 3) with (2, 2, 0) gives (2, 4,
// 0).
constexpr Vector3 scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vector3 a, Vector3 b) {
    return (a - b).length();
}
// t is not clamped: from 0 to 10, a t of 1.5 gives 15. Pass it through clamp01 where overshoot is
// unwanted.
constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// A rotation with its vector part in x, y, z and its scalar part in w. q and -q turn vectors alike
// but compare as unequal, so use angleBetween to test whether two rotations match.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float x, float y, float z) { return euler({x, y, z}); }
    // Rotation whose forward (z) looks along `forward`, with y as close to `up` as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

    // Euler angles in degrees, each in [0, 360); x comes from the range [-90, 90].
    Vector3 eulerAngles() const;
    // The conjugate, which is the inverse only at unit length; normalise other values first.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    // Applies `o` first and then this one, so a world rotation is parent * local. Swapping the
    // factors generally gives another rotation.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

// The smallest turn between two unit rotations, in degrees from 0 to 180.
float angleBetween(Quaternion a, Quaternion b);
// Expects unit quaternions and takes the shorter way round. t is not clamped.
Quaternion slerp(Quaternion a, Quaternion b, float t);

// Channels are stored as given, with no clamping to 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Maps an angle in [0, 360) to (-180, 180]: a - 360 when a > 180, else a.
constexpr float signedAngle(float a) {
    // 270 becomes -90, while 180 stays 180. An angle outside the stated range must go through
    // wrapAngle first: -200 would come back unchanged.
    return a > 180.0f ? a - 360.0f : a;
}

// Wraps any angle into [0, 360).
float wrapAngle(float degrees);

// NaN fails both comparisons and is passed through.
constexpr float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Expects lo <= hi.
constexpr float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// These texts are rounded to a fixed number of decimals, so reading one back does not restore the
// exact value.
std::string toString(Vector2 v);
std::string toString(Vector3 v);
std::string toString(Quaternion q);
std::string toString(Color c);

} // namespace candy
