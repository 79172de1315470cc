/*
 * Bakes a sky material into one of two panorama textures and draws that panorama on a triangle at
 * the far plane. draw() and prebake() go through ready(), which runs init(), then ask
 * panoramaFor() for a texture; it compares a key of the material's look and calls bake() only when
 * neither panorama matches. The count in draws_ decides which panorama gives way. bake() changes
 * GL state, so draw() must fetch its panorama before it sets any state of its own.
 */
#include "engine/gl/SkyPass.hpp"

#include "engine/gl/Shaders.hpp"
#include "engine/gl/TextureCache.hpp"
#include "engine/render/Material.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace candy::gl {

namespace {

const Color kDefaultHorizon{0.85f, 0.95f, 1.0f, 1};
const Color kDefaultGround{0.55f, 0.75f, 0.45f, 1};

} // namespace

SkyPass::~SkyPass() {
    if (bakeVao_) glDeleteVertexArrays(1, &bakeVao_);
    for (Panorama& p : panoramas_)
        if (p.texture) glDeleteTextures(1, &p.texture);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

bool SkyPass::init(std::string& error) {
    if (bake_.id()) return true; // made already
    if (!bake_.build("sky bake", shaders::kSkyBakeVertex, shaders::kSkyBakeFragment, error)) return false;
    if (!draw_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    // No attribute is ever set up on this vertex array; it is bound because a core profile context
    // draws nothing without one.
    glGenVertexArrays(1, &bakeVao_);
    glGenFramebuffers(1, &fbo_);
    bool ok = true;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    for (Panorama& p : panoramas_) {
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
        ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        error = "the GL driver refused the sky's framebuffer";
        return false;
    }

    // Seven clouds low over the horizon, each a row of five round puffs, the middle one highest.
    for (int i = 0; i < 7; ++i) {
        const float fi = static_cast<float>(i);
        // Seven steps of 0.8976 make 6.2832, one full turn, and the sine shifts a cloud by up to
        // 0.3 radians so that the spacing is uneven.
        const float azimuth = fi * 0.8976f + 0.3f * std::sin(fi * 3.1f);
        // The fractional part varies the clouds without a random generator: for i = 2, 1.236
        // leaves 0.236 and an elevation of 0.1436 radians.
        const float elevation = 0.12f + 0.1f * (fi * 0.618f - std::floor(fi * 0.618f));
        const float size = 0.07f + 0.025f * (fi * 0.37f - std::floor(fi * 0.37f));
        const Vector3 c{std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                        std::cos(azimuth) * std::cos(elevation)};
        // Horizontal and at right angles to c. The elevation stays below 0.22, so c is never
        // parallel to up and the cross product never zero.
        const Vector3 side = cross(Vector3::up(), c).normalized();
        for (int k = -2; k <= 2; ++k) {
            const float fk = static_cast<float>(k);
            const Vector3 centre =
                (c + side * (fk * size * 0.9f) + Vector3{0, (2.0f - std::abs(fk)) * size * 0.25f, 0})
                    .normalized();
            const float radius = size * (1.0f - std::abs(fk) * 0.2f);
            // Four floats a puff, 140 in all. A unit direction lies inside a puff when its dot
            // product with the centre is at least this cosine.
            puffs_.insert(puffs_.end(), {centre.x, centre.y, centre.z, std::cos(radius)});
        }
    }
    return true;
}

// Keys are compared exactly. Clouds are clamped as in bake(), so 1.5 and 1 share a key, and -1
// stands for no texture.
SkyPass::BakeKey SkyPass::keyOf(const Material& sky) {
    const Color horizon = sky.getColor("_HorizonColor", kDefaultHorizon);
    const Color ground = sky.getColor("_GroundColor", kDefaultGround);
    const Texture* tex = sky.texture();
    return {sky.color.r,
            sky.color.g,
            sky.color.b,
            horizon.r,
            horizon.g,
            horizon.b,
            ground.r,
            ground.g,
            ground.b,
            clamp01(sky.getFloat("_Clouds", 1)),
            tex ? static_cast<float>(tex->id()) : -1.0f,
            tex ? static_cast<float>(tex->version()) : -1.0f};
}

SkyPass::Panorama& SkyPass::panoramaFor(const Material& sky, TextureCache& textures) {
    const BakeKey key = keyOf(sky);
    for (Panorama& p : panoramas_)
        if (p.baked && p.key == key) return p;
    // The panorama drawn last has the highest count and is kept. Baking leaves the count alone:
    // with counts 7 and 3 a prebaked sky takes the second, and until it is drawn, a prebake of
    // another sky takes that one again.
    Panorama& oldest =
        *std::min_element(panoramas_.begin(), panoramas_.end(),
                          [](const Panorama& a, const Panorama& b) { return a.used < b.used; });
    bake(sky, textures, oldest);
    oldest.key = key;
    oldest.baked = true;
    return oldest;
}

void SkyPass::prebake(const Material& sky, TextureCache& textures) {
    if (!ready()) return;
    panoramaFor(sky, textures);
}

// Restores the framebuffer and viewport it found, but leaves its program, the sampler and texture
// on unit 0, and the depth test, blending and culling as it set them.
void SkyPass::bake(const Material& sky, TextureCache& textures, Panorama& into) {
    GLint target = 0, viewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_VIEWPORT, viewport);
    bake_.use();
    const Color top = sky.color;
    const Color horizon = sky.getColor("_HorizonColor", kDefaultHorizon);
    const Color ground = sky.getColor("_GroundColor", kDefaultGround);
    glUniform4f(bake_.uniform("uTop"), top.r, top.g, top.b, top.a);
    glUniform4f(bake_.uniform("uHorizon"), horizon.r, horizon.g, horizon.b, horizon.a);
    glUniform4f(bake_.uniform("uGround"), ground.r, ground.g, ground.b, ground.a);
    glUniform1f(bake_.uniform("uClouds"), clamp01(sky.getFloat("_Clouds", 1)));
    glUniform4fv(bake_.uniform("uPuffs"), static_cast<GLsizei>(puffs_.size() / 4), puffs_.data());
    const Texture* tex = sky.texture();
    glUniform1i(bake_.uniform("uHasTex"), tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.get(tex));
    glBindSampler(0, textures.repeatSampler());
    glUniform1i(bake_.uniform("uTex"), 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, into.texture, 0);
    glViewport(0, 0, width_, height_);
    glBindVertexArray(bakeVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    ++bakes_;
}

void SkyPass::draw(const Material& sky, const FrameView& view, TextureCache& textures) {
    if (!ready()) return;
    Panorama& shown = panoramaFor(sky, textures);
    shown.used = ++draws_;
    draw_.use();
    // Clip space to a world direction (the camera's turn only: the sky is infinitely far), then
    // turned back by the sky's rotation, since what the panorama shows at direction d appears at d
    // turned by the rotation about the vertical axis.
    const glm::mat4 turn = glm::mat4(glm::mat3(view.view));
    // With a rotation of 90 degrees, a pixel looking along +x reads the panorama at +z.
    const glm::mat4 turnBack =
        glm::rotate(glm::mat4(1.0f), -glm::radians(sky.getFloat("_Rotation", 0)), glm::vec3(0, 1, 0));
    const glm::mat4 clipToSky = turnBack * glm::inverse(view.proj * turn);
    glUniformMatrix4fv(draw_.uniform("uClipToSky"), 1, GL_FALSE, glm::value_ptr(clipToSky));
    glUniform4f(draw_.uniform("uTint"), view.tint.r, view.tint.g, view.tint.b, view.tint.a);
    glActiveTexture(GL_TEXTURE0);
    // With no sampler object the filters and wrapping set in init() apply. The repeat sampler that
    // bake() leaves bound asks for mipmaps, which the panoramas lack.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, shown.texture);
    glUniform1i(draw_.uniform("uSky"), 0);
    // Only where no geometry was drawn: the triangle lies at the far plane.
    glEnable(GL_DEPTH_TEST);
    // Equal depth must pass: the far plane has depth 1, the same as a depth buffer cleared to 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(bakeVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // glClear obeys the depth mask too, so leaving it off would stop the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
}

bool SkyPass::ready() {
    return firstUse_.ready([this](std::string& error) { return init(error); });
}

} // namespace candy::gl
