/*
 * Draws the sky in two stages: a bake renders the material's look into a panorama texture, and
 * each frame a sphere around the camera shows that panorama. init creates the GL objects, the
 * sphere and the cloud list, and must succeed before draw is called. draw compares a key of the
 * material's values with the last baked one and bakes again only when they differ. Baking happens
 * in the middle of a frame, so it puts back the framebuffer and viewport it found.
 */
#include "engine/render/gl/SkyPass.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/gl/GlMath.hpp"
#include "engine/render/gl/Shaders.hpp"
#include "engine/render/gl/TextureCache.hpp"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace candy::gl {

namespace {

// Used for both the bake and its key, so the key always describes the colours that were really
// baked.
const Color kDefaultHorizon{0.85f, 0.95f, 1.0f, 1};
const Color kDefaultGround{0.55f, 0.75f, 0.45f, 1};

} // namespace

// Needs the GL context to be current if init has run. The zero checks keep a pass that was never
// initialised from calling GL at all.
SkyPass::~SkyPass() {
    for (GLuint vao : {bakeVao_, domeVao_})
        if (vao) glDeleteVertexArrays(1, &vao);
    for (GLuint buf : {domeVbo_, domeIbo_})
        if (buf) glDeleteBuffers(1, &buf);
    if (panorama_) glDeleteTextures(1, &panorama_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

void SkyPass::buildDome() {
    // A unit sphere around the camera, its texture coordinates the panorama's longitude and
    // latitude (with a seam column of its own so that u runs 0..1 without wrapping).
    constexpr int kRings = 16, kSectors = 32;
    // Rows run from straight down to straight up, each with 33 vertices of five floats: position,
    // then u and v. That makes 17 * 33 = 561 vertices.
    std::vector<float> data;
    for (int r = 0; r <= kRings; ++r) {
        const float v = static_cast<float>(r) / kRings;
        // v = 0 gives -90 degrees, v = 0.5 the horizon and v = 1 the zenith.
        const float lat = (v - 0.5f) * kPi;
        for (int s = 0; s <= kSectors; ++s) {
            const float u = static_cast<float>(s) / kSectors;
            // u = 0.5 gives longitude 0, which the sine and cosine below turn into +z; u = 0 and u
            // = 1 meet at -z.
            const float lon = (u - 0.5f) * 2.0f * kPi;
            data.insert(data.end(),
                        {std::sin(lon) * std::cos(lat), std::sin(lat), std::cos(lon) * std::cos(lat), u, v});
        }
    }
    std::vector<unsigned> idx;
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSectors; ++s) {
            // Rows are kSectors + 1 = 33 vertices apart: for r = 1, s = 2 the corners are a = 35,
            // b = 36, c = 68 and d = 69.
            const unsigned a = static_cast<unsigned>(r * (kSectors + 1) + s), b = a + 1, c = a + kSectors + 1,
                           d = c + 1;
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    glGenVertexArrays(1, &domeVao_);
    glGenBuffers(1, &domeVbo_);
    glGenBuffers(1, &domeIbo_);
    glBindVertexArray(domeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers the index buffer bound while it is bound itself, so this must
    // come before the unbinding below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    domeIndices_ = static_cast<GLsizei>(idx.size());
}

bool SkyPass::init(std::string& error) {
    if (!bake_.build("sky bake", shaders::kSkyBakeVertex, shaders::kSkyBakeFragment, error)) return false;
    if (!draw_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    // Has no attributes, but a core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &bakeVao_);
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &panorama_);
    glBindTexture(GL_TEXTURE_2D, panorama_);
    // Only reserves the storage; the pixels are undefined until the first bake.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them this one-level texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Longitude wraps, so filtering blends across the seam; latitude is clamped, so the zenith
    // never mixes with the ground.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, panorama_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        error = "the GL driver refused the sky's framebuffer";
        return false;
    }
    buildDome();

    // Seven clouds low over the horizon, each a row of five round puffs, the middle one highest.
    for (int i = 0; i < 7; ++i) {
        const float fi = static_cast<float>(i);
        // Seven steps of 0.8976 add up to 6.283, one full turn, and the sine shifts each cloud a
        // little so the spacing looks uneven.
        const float azimuth = fi * 0.8976f + 0.3f * std::sin(fi * 3.1f);
        const float elevation = 0.12f + 0.1f * (fi * 0.618f - std::floor(fi * 0.618f));
        // The fractional part varies the size between 0.07 and 0.095: cloud 1 gets 0.07 + 0.025 *
        // 0.37 = 0.079.
        const float size = 0.07f + 0.025f * (fi * 0.37f - std::floor(fi * 0.37f));
        const Vector3 c{std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                        std::cos(azimuth) * std::cos(elevation)};
        const Vector3 side = cross(Vector3::up(), c).normalized();
        for (int k = -2; k <= 2; ++k) {
            const float fk = static_cast<float>(k);
            // The middle puff is raised by half the cloud's size, its neighbours by a quarter and
            // the outer two not at all.
            const Vector3 centre =
                (c + side * (fk * size * 0.9f) + Vector3{0, (2.0f - std::abs(fk)) * size * 0.25f, 0})
                    .normalized();
            const float radius = size * (1.0f - std::abs(fk) * 0.2f);
            // The cosine of the radius is kept because a direction lies inside the puff when its
            // dot product with the centre is larger, with no arc cosine needed.
            puffs_.insert(puffs_.end(), {centre.x, centre.y, centre.z, std::cos(radius)});
        }
    }
    return true;
}

void SkyPass::bake(const Material& sky, TextureCache& textures) {
    // Saved because the caller is in the middle of drawing its own frame; both are restored at the
    // end.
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
    // Four floats per puff: 7 clouds * 5 puffs = 35 vectors.
    glUniform4fv(bake_.uniform("uPuffs"), static_cast<GLsizei>(puffs_.size() / 4), puffs_.data());
    const Texture* tex = sky.texture();
    glUniform1i(bake_.uniform("uHasTex"), tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    // With no texture this binds the cache's white one, so the sampler has a valid texture even
    // when uHasTex is 0.
    glBindTexture(GL_TEXTURE_2D, textures.get(tex));
    glBindSampler(0, textures.repeatSampler());
    glUniform1i(bake_.uniform("uTex"), 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glBindVertexArray(bakeVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    ++bakes_;
}

void SkyPass::draw(const Material& sky, const FrameView& view, TextureCache& textures) {
    const Color horizon = sky.getColor("_HorizonColor", kDefaultHorizon);
    const Color ground = sky.getColor("_GroundColor", kDefaultGround);
    const Texture* tex = sky.texture();
    // Holds whatever the bake reads from the material, so a new input to the bake must be added
    // here too. "_Rotation" is left out on purpose: it is applied while drawing, and including it
    // would bake a turning sky every frame.
    std::vector<float> key = {static_cast<float>(sky.id()),
                              sky.color.r,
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
    // Must come before the state set below, since a bake changes the program, the texture, the
    // sampler and the depth test.
    if (key != bakedKey_) {
        bake(sky, textures);
        bakedKey_ = std::move(key);
    }
    draw_.use();
    glUniformMatrix4fv(draw_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3f(draw_.uniform("uCameraPos"), view.cameraPosition.x, view.cameraPosition.y,
                view.cameraPosition.z);
    glUniform1f(draw_.uniform("uRotation"), sky.getFloat("_Rotation", 0));
    glActiveTexture(GL_TEXTURE0);
    // A bound sampler overrides the texture's own settings. The mesh sampler a bake leaves behind
    // expects mipmaps, which the panorama lacks.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, panorama_);
    glUniform1i(draw_.uniform("uSky"), 0);
    // Only where no geometry was drawn: the dome lies at the far plane.
    glEnable(GL_DEPTH_TEST);
    // Sky at the far plane has the same depth as a cleared buffer, so a strict less-than test
    // would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The camera is inside the sphere and sees its inner side.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(domeVao_);
    glDrawElements(GL_TRIANGLES, domeIndices_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Transparent drawing follows, and the next frame's depth clear would do nothing with the mask
    // still off.
    glDepthMask(GL_TRUE);
}

} // namespace candy::gl
