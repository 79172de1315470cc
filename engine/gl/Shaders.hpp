#pragma once
// GLSL 3.30 sources of the renderer's programs.
//
// Every program that draws into the frame mixes its colours towards uTint.rgb by uTint.a: that
// is how a full-screen fade is shown (see Renderer.cpp). Alpha blending is linear, so tinting
// each layer gives the same picture as a cover blended over the finished frame, without a
// software rasteriser's extra pass over every pixel. Unset, the tint is zero: no change.

namespace candy::gl::shaders {

// Meshes, built in variants by the defines LIT, TEX, SHADOW and TOON so that no pixel pays for a
// branch it does not take: base colour times an optional main texture, lit per vertex by one
// directional light with ambient light, and shaded per pixel by the light's shadow map. (Per-
// vertex light keeps the per-pixel work small on software rasterisers; the flat, bright look of
// the game does not need more.) The colour, its light and the tint are worked out per vertex
// (all linear, so interpolating them gives what working them out per pixel would); a pixel only
// adds the light its shadow lets through and multiplies by the texture. TOON (lit only) takes
// the direct light in soft bands and adds a rim light, per pixel from interpolated n.l.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTexTransform; // scale xy, offset zw
uniform mat4 uLightViewProj;
uniform vec3 uLightDir; // where the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uColor;
uniform vec4 uTint;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec3 vColor;  // lit (where not shadowed) and tinted; before the texture and the tint's own share with TEX
out vec3 vSunlit; // SHADOW: the light's share, which the shadow map takes away
out vec3 vLightPos;
out float vBias;
#ifdef TOON
out vec2 vToon;   // TOON: the light's angle (n.l) and how far the surface turns from the camera
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vUv = aUv * uTexTransform.xy + uTexTransform.zw;
    vec3 base = uColor.rgb * (1.0 - uTint.a);
#ifdef LIT
    vec3 n = normalize(uNormalMat * aNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    vBias = 0.0015 + 0.003 * (1.0 - ndl);
#ifdef TOON
    // The bands and the rim are steps, so they are taken per pixel from values that
    // interpolate well: n.l and the facing; vSunlit carries the full light's colour.
    vToon = vec2(dot(n, -uLightDir), 1.0 - abs(dot(n, normalize(uCameraPos - world.xyz))));
    vColor = base * uAmbient;
    vSunlit = base * uLightColor;
#elif defined(SHADOW)
    vColor = base * uAmbient;
    vSunlit = base * uLightColor * ndl;
#else
    vColor = base * (uAmbient + uLightColor * ndl);
#endif
#else
    vColor = base;
#endif
#ifndef TEX
    vColor += uTint.rgb * uTint.a;
#endif
#ifdef SHADOW
    vec4 lp = uLightViewProj * world;
    vLightPos = lp.xyz / lp.w * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in vec3 vColor;
in vec3 vSunlit;
in vec3 vLightPos;
in float vBias;
#ifdef TOON
in vec2 vToon;
uniform float uRim;
#endif
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    vec3 c = vColor;
    float alpha = uColor.a;
#ifdef SHADOW
    // One comparison with the map; outside it (clamped to its edge, which nothing covers) the
    // comparison passes.
    float lit = mix(0.35, 1.0, texture(uShadow, vec3(vLightPos.xy, vLightPos.z - vBias)));
#else
    float lit = 1.0;
#endif
#ifdef TOON
    // Three soft bands: the side away from the light (a little of it still, so that shade stays
    // colourful), a half-lit band, and full light (as much as smooth light gives a surface that
    // the light strikes at 40 degrees, so that pale colours keep their colour).
    float band = 0.15 + 0.35 * smoothstep(-0.08, 0.04, vToon.x) + 0.3 * smoothstep(0.38, 0.5, vToon.x);
    c += vSunlit * (band * lit);
    // Light round the edges, brighter on the lit side: half the surface's lit colour, half white.
    c += (vSunlit * 0.5 + 0.5 * (1.0 - uTint.a)) * (uRim * (0.5 + 0.5 * band) * smoothstep(0.55, 0.8, vToon.y));
#elif defined(SHADOW)
    c += vSunlit * lit;
#endif
#ifdef TEX
    vec4 t = texture(uTex, vUv);
    c = c * t.rgb + uTint.rgb * uTint.a;
    alpha *= t.a;
#endif
    fragColor = vec4(c, alpha);
}
)";

// Outlines: the mesh again, blown up along its smoothed normals by a width in pixels and drawn
// with its back faces only, so that only the rim outside the silhouette (and creases where a
// shape folds behind itself) shows the outline colour.
inline constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aSmooth; // the mean normal of the vertices at this point
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uViewport;   // pixels
uniform float uWidth;     // pixels
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPos, 1.0));
    vec3 n = normalize(uNormalMat * aSmooth);
    vec2 dir = (uViewProj * vec4(n, 0.0)).xy * uViewport;
    float len = length(dir);
    // Full width up to 6 m, thinner beyond, never under half.
    float width = uWidth * clamp(6.0 / max(clip.w, 0.001), 0.5, 1.0);
    if (len > 1e-6) clip.xy += dir / len * (2.0 * width / uViewport) * clip.w;
    gl_Position = clip;
}
)";

inline constexpr const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uColor.rgb, uTint.rgb, uTint.a), 1.0); }
)";

// Depth only, from the light.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky is baked into a panorama (longitude across, latitude up) whenever its material's look
// changes: a gradient with soft round clouds, whose puffs' directions come from the CPU, or the
// material's own panorama texture. Each frame one triangle over the whole view, at the far
// plane, shows it: each pixel's direction (turned back by the sky's rotation) gives the
// panorama's longitude and latitude. It is drawn after the geometry, so only the pixels that
// no geometry covers are shaded; the others cost a depth test and nothing more.
inline constexpr const char* kSkyBakeVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyBakeFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform float uClouds;
uniform sampler2D uTex;
uniform bool uHasTex;
#define PUFFS 35
uniform vec4 uPuffs[PUFFS]; // unit direction, cosine of the angular radius
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
    if (uHasTex) {
        fragColor = vec4(texture(uTex, vUv).rgb * uTop.rgb, 1.0);
        return;
    }
    float lon = (vUv.x - 0.5) * 2.0 * PI, lat = (vUv.y - 0.5) * PI;
    vec3 d = vec3(sin(lon) * cos(lat), sin(lat), cos(lon) * cos(lat));
    vec3 col = d.y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(d.y, 0.6))
                          : mix(uHorizon.rgb, uGround.rgb, pow(-d.y, 0.4));
    if (uClouds > 0.0) {
        float a = 0.0;
        for (int i = 0; i < PUFFS; ++i) {
            float inner = 1.0 - (1.0 - uPuffs[i].w) * 0.7;
            a = max(a, smoothstep(uPuffs[i].w, inner, dot(d, uPuffs[i].xyz)));
        }
        col = mix(col, vec3(1.0), a * uClouds);
    }
    fragColor = vec4(col, 1.0);
}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uClipToSky; // a point of the far plane -> the panorama's direction there
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    // The far plane's points all have the same w, so the direction is linear across the screen.
    vec4 d = uClipToSky * vec4(p, 1.0, 1.0);
    vDir = d.xyz / d.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform sampler2D uSky;
uniform vec4 uTint;
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
    vec3 d = normalize(vDir);
    vec2 uv = vec2(atan(d.x, d.z) / (2.0 * PI) + 0.5, asin(clamp(d.y, -1.0, 1.0)) / PI + 0.5);
    fragColor = vec4(mix(texture(uSky, uv).rgb, uTint.rgb, uTint.a), 1.0);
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

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = smoothstep(1.0, 0.6, r);
    if (a <= 0.0) discard;
    fragColor = vec4(mix(vColor.rgb, uTint.rgb, uTint.a), vColor.a * a);
}
)";

// User-interface triangles: screen pixels through an orthographic projection, or world points
// through the camera for world-space canvases.
inline constexpr const char* kUiVertex = R"(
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

// TEX: a picture times the vertex colour; without it, the vertex colour alone (fades, plain
// panels), which spares a full-screen cover a texture read per pixel.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
#ifdef TEX
    fragColor = texture(uTex, vUv) * vColor;
#else
    fragColor = vColor;
#endif
    fragColor.rgb = mix(fragColor.rgb, uTint.rgb, uTint.a);
}
)";

} // namespace candy::gl::shaders
