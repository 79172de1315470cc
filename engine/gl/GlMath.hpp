#pragma once
// Our left-handed math as glm matrices for the GL side. World, view and clip space are all
// left-handed (x right, y up, z forward / into the screen), so nothing is mirrored on the way:
// triangles that wind clockwise seen from their front stay clockwise on screen.

#include "engine/core/Math.hpp"

#include <glm/glm.hpp>

namespace candy::gl {

inline glm::vec3 toGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec4 toGlm(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Translation * rotation * scale.
inline glm::mat4 trs(Vector3 p, Quaternion q, Vector3 s) {
    const Vector3 x = q * Vector3{s.x, 0, 0};
    const Vector3 y = q * Vector3{0, s.y, 0};
    const Vector3 z = q * Vector3{0, 0, s.z};
    glm::mat4 m(1.0f);
    m[0] = {x.x, x.y, x.z, 0};
    m[1] = {y.x, y.y, y.z, 0};
    m[2] = {z.x, z.y, z.z, 0};
    m[3] = {p.x, p.y, p.z, 1};
    return m;
}

// The inverse of a camera's rigid placement.
inline glm::mat4 viewMatrix(Vector3 position, Quaternion rotation) {
    const Quaternion inv = rotation.inverse();
    const Vector3 t = inv * (-position);
    glm::mat4 r = trs({0, 0, 0}, inv, {1, 1, 1});
    r[3] = {t.x, t.y, t.z, 1};
    return r;
}

} // namespace candy::gl
