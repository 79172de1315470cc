/*
 * Holds the renderer's GLSL programs as string constants, so they are compiled into the executable
 * and need no asset files. Each vertex source is paired with the fragment source after it through
 * matching `out` and `in` names, which must change together. The `location` numbers are the
 * attribute slots the C++ code must fill, and uniforms are found by their name as text, so
 * renaming one here also means changing the code that sets it.
 */
#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace candy::gl::shaders {

// Lit or unlit meshes: base colour times an optional main texture, one directional light with
// ambient light, and the light's shadow map.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform bool uHasTex;
uniform vec4 uTexTransform; // scale xy, offset zw
uniform bool uLit;
uniform vec3 uLightDir;     // where the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadow;
uniform bool uHasShadow;
uniform float uShadowTexel;
out vec4 fragColor;

float lightShare(vec3 n) {
    if (!uHasShadow) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, -uLightDir), 0.0));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadow, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    return sum / 9.0;
}

void main() {
    vec4 base = uColor;
    if (uHasTex) base *= texture(uTex, vUv * uTexTransform.xy + uTexTransform.zw);
    if (!uLit) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec3 light = uAmbient + uLightColor * ndl * mix(0.35, 1.0, lightShare(n));
    fragColor = vec4(base.rgb * light, base.a);
}
)";

// Depth only, from the light.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// Empty because the pass needs no colour: the rasteriser writes the depth by itself, and that
// depth is the result.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky: one triangle over the whole viewport at the far plane. Without a texture it is a
// gradient with soft round clouds; with one, a panorama (longitude across, latitude up). Both
// turn about the vertical axis by uRotation degrees.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's far-plane point is taken back to world space, and the camera position subtracted
// from it gives the view direction. In a panorama, looking along +z gives uv (0.5, 0.5) and
// straight up gives v = 1; uTop then acts as a tint. In the gradient, the exponent 0.6 makes the
// colour leave the horizon quickly: at d.y = 0.1 it is already a quarter of the way to uTop.
// Clouds are joined with max, so overlapping puffs don't add up. The clamps keep rounding errors
// out of asin and acos, which are undefined beyond 1.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform float uRotation;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform float uClouds;
uniform sampler2D uTex;
uniform bool uHasTex;
out vec4 fragColor;
const float PI = 3.14159265;

float cloud(vec3 d, float azimuth, float elevation, float size) {
    vec3 c = vec3(sin(azimuth) * cos(elevation), sin(elevation), cos(azimuth) * cos(elevation));
    vec3 side = normalize(cross(vec3(0.0, 1.0, 0.0), c));
    float a = 0.0;
    for (int i = -2; i <= 2; ++i) {
        vec3 centre = normalize(c + side * float(i) * size * 0.9 + vec3(0.0, (2.0 - abs(float(i))) * size * 0.25, 0.0));
        float r = size * (1.0 - abs(float(i)) * 0.2);
        a = max(a, smoothstep(r, r * 0.85, acos(clamp(dot(d, centre), -1.0, 1.0))));
    }
    return a;
}

void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w - uCameraPos);
    float r = radians(uRotation);
    d = vec3(cos(r) * d.x - sin(r) * d.z, d.y, sin(r) * d.x + cos(r) * d.z);
    if (uHasTex) {
        vec2 uv = vec2(atan(d.x, d.z) / (2.0 * PI) + 0.5, asin(clamp(d.y, -1.0, 1.0)) / PI + 0.5);
        fragColor = vec4(texture(uTex, uv).rgb * uTop.rgb, 1.0);
        return;
    }
    vec3 col = d.y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(d.y, 0.6))
                          : mix(uHorizon.rgb, uGround.rgb, pow(-d.y, 0.4));
    if (uClouds > 0.0 && d.y > -0.05) {
        float a = 0.0;
        for (int i = 0; i < 7; ++i) {
            float az = float(i) * 0.8976 + 0.3 * sin(float(i) * 3.1);
            float el = 0.12 + 0.1 * fract(float(i) * 0.618);
            a = max(a, cloud(d, az, el, 0.07 + 0.025 * fract(float(i) * 0.37)));
        }
        col = mix(col, vec3(1.0), a * uClouds);
    }
    fragColor = vec4(col, 1.0);
}
)";

// Camera-facing particle billboards built on the CPU; each is a soft round dot.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The dot's shape comes from the distance to the centre in corner units, so it doesn't depend on
// the billboard's size. Fully clear fragments are discarded and touch neither colour nor depth.
// Only alpha is scaled, not the colour, so the result suits blending that multiplies by source
// alpha.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = smoothstep(1.0, 0.6, r);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// User-interface triangles: screen pixels through an orthographic projection, or world points
// through the camera for world-space canvases.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 1.0);
}
)";

// Texture and vertex colour are multiplied in all four channels, so a white texture leaves the
// plain vertex colour, and an alpha of 0.5 in both gives 0.25.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

} // namespace candy::gl::shaders
