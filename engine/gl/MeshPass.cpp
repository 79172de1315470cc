/*
 * Draws the world's meshes with their materials, lighting and one shadow map. prepare() gathers
 * the renderers, sorts out what the camera sees into opaque and transparent lists and fills the
 * shadow map; drawOpaque() and drawTransparent() then draw those lists. The lists point into
 * items_, which must stay unchanged until both are drawn. Each frame needs the three calls in that
 * order, since drawOpaque() also resets the record of which shader variants have the frame's
 * values. Programs and shadow map are made when a mesh is first in view.
 */
#include "engine/gl/MeshPass.hpp"

#include "engine/core/LiveComponents.hpp"
#include "engine/core/World.hpp"
#include "engine/gl/GlMath.hpp"
#include "engine/gl/MeshCache.hpp"
#include "engine/gl/Shaders.hpp"
#include "engine/gl/TextureCache.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace candy::gl {

namespace {

// The six planes of the view volume (Gribb and Hartmann), for sphere tests.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // glm stores columns, so the transpose makes the matrix's rows available as t[0] to t[3]. Clip
    // space holds -w <= x <= w, so row 3 plus or minus row 0 is positive on the inner side of the
    // left and right planes; y and z work alike.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With normals of length 1, a plane applied to a point gives a distance in world units, which
    // sphereVisible() can compare with a radius.
    for (auto& q : p)
        q /= glm::length(glm::vec3(q));
    return p;
}

// Things smaller than this (eyes, buttons) cast shadows too small to see; leaving them out of
// the shadow map saves their triangles a second pass.
constexpr float kSmallestCaster = 0.08f;

// Round primitives whose bounds are smaller than this radius on the screen, in pixels, are drawn
// with their coarse copy (far fewer triangles, which a software rasteriser sets up one by
// one); so are all of them in the shadow map, whose texels are larger than that anyway.
constexpr float kCoarseBelowPixels = 32.0f;

// Rejects a sphere only when it lies wholly behind one plane. One outside near a corner of the
// volume may pass, which costs a draw but loses nothing visible.
bool sphereVisible(const std::array<glm::vec4, 6>& planes, Vector3 c, float r) {
    for (const auto& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    return true;
}

} // namespace

MeshPass::~MeshPass() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

MeshPass::MeshPass() : fallback_(std::make_unique<Material>()) {
    // Renderers without a material show a light grey.
    fallback_->color = {0.85f, 0.85f, 0.85f, 1};
}

bool MeshPass::init(std::string& error) {
    for (int v = 0; v < kVariants; ++v) {
        // Shadows and toon shading exist only with lighting. These slots stay null, and
        // useVariant() sets the two bits only together with kLitBit.
        if ((v & (kShadowBit | kToonBit)) && !(v & kLitBit)) continue;
        std::string defines;
        if (v & kLitBit) defines += "#define LIT\n";
        if (v & kToonBit) defines += "#define TOON\n";
        if (v & kTexBit) defines += "#define TEX\n";
        if (v & kShadowBit) defines += "#define SHADOW\n";
        variants_[v] = std::make_unique<Program>();
        if (!variants_[v]->build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error, defines))
            return false;
    }
    if (!shadow_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow look-up return the outcome of "reference <= stored depth" instead of
    // the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, and desktop GL would call the framebuffer incomplete if a
    // draw or read buffer still named one; both are set before the check.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // FirstUse binds the caller's framebuffer again after init().
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        // No shadows on such a driver; everything else still draws.
        glDeleteFramebuffers(1, &shadowFbo_);
        // prepare() takes 0 to mean that there is no shadow map.
        shadowFbo_ = 0;
    }
    return true;
}

// Keeps the finished matrix in the renderer under the node's transform version, so a node that has
// not moved costs a comparison and a copy instead of a walk up its parents.
glm::mat4 MeshPass::modelOf(const MeshRenderer& r) {
    const Node& node = r.node();
    MeshRenderer::DrawnPose& kept = r.drawnPose();
    const std::uint64_t version = node.transformVersion();
    if (kept.version == version) return glm::make_mat4(kept.model);
    // Reading the node's own pose once lets later moves of it or its parents show in its version.
    (void)node.position();
    chain_.clear();
    for (const Node* n = &node; n; n = n->parent())
        chain_.push_back(n);
    // Root first, as a walk down the scene multiplies them.
    glm::mat4 model(1.0f);
    // The chain runs from the node up to the root, so it is read backwards: root * parent * node.
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it)
        model = model * trs((*it)->localPosition(), (*it)->localRotation(), (*it)->localScale());
    std::memcpy(kept.model, glm::value_ptr(model), sizeof(kept.model));
    kept.version = version;
    return model;
}

// Gathers renderers outside the camera's view too, because they may cast shadows into it;
// prepare() and drawShadowMap() each cull for themselves.
void MeshPass::collect(World& world, MeshCache& meshes) {
    items_.clear();
    const auto* live = world.findService<LiveComponents<MeshRenderer>>();
    if (!live) return;
    for (const MeshRenderer* r : live->inSceneOrder()) {
        if (!r->isActiveAndEnabled()) continue;
        const GpuMesh* gpu = meshes.get(r->sourceMesh());
        if (!gpu) continue;
        const glm::mat4 model = modelOf(*r);
        const Material* mat = r->drawnMaterial();
        const glm::vec4 centre = model * glm::vec4(gpu->centre.x, gpu->centre.y, gpu->centre.z, 1);
        // The first three columns' lengths are the scales along the axes. The largest is used so
        // that the sphere still holds a mesh stretched one way: radius 0.5 at scale (1, 3, 1)
        // becomes 1.5.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        items_.push_back({model,
                          gpu,
                          mat ? mat : fallback_.get(),
                          {centre.x, centre.y, centre.z},
                          gpu->radius * scale,
                          0,
                          r->castShadows});
    }
}

glm::mat4 MeshPass::shadowMatrix(const FrameView& view, const LightSetup& light) const {
    // A sphere over the near part of the view, seen along the light by an orthographic box;
    // its centre snaps to whole shadow texels so that edges do not crawl as the camera moves.
    const float radius = shadowDistance_ * 0.6f;
    // With a shadow distance of 50, the centre lies 25 ahead of the camera and the radius is 30,
    // so the sphere also reaches a little behind the camera.
    const Vector3 centre = view.cameraPosition + view.cameraForward * (shadowDistance_ * 0.5f);
    const Vector3 dir = light.direction.normalized();
    // A light shining almost straight up or down is parallel to the y axis, which then gives
    // lookAt no sideways direction; z stands in as up.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    glm::mat4 lightView = glm::lookAtLH(toGlm(centre - dir * radius * 3.0f), toGlm(centre), toGlm(up));
    const float texel = 2.0f * radius / static_cast<float>(shadowSize_);
    glm::vec4 c = lightView * glm::vec4(toGlm(centre), 1);
    const glm::vec2 snapped = glm::floor(glm::vec2(c) / texel) * texel;
    lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(c), 0)) * lightView;
    // The eye sits 3 radii before the centre and the far plane 6 radii from the eye, so casters up
    // to about 3 radii towards the light are still caught. NO is the -1 to 1 depth range, as GL
    // clips.
    const glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
    return proj * lightView;
}

void MeshPass::drawShadowMap(const glm::mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both sides are drawn, so an open mesh casts a shadow whichever way it faces the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface
    // does not shadow itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    shadow_.use();
    glUniformMatrix4fv(shadow_.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const auto planes = frustumPlanes(lightViewProj);
    for (const Item& it : items_) {
        if (!it.castShadows || it.mesh->flat || it.radius < kSmallestCaster ||
            it.material->shader != ShaderKind::Lit || it.material->color.a < 0.5f)
            continue;
        // These are the light's planes, not the camera's.
        if (!sphereVisible(planes, it.centre, it.radius)) continue;
        glUniformMatrix4fv(shadow_.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
        // prepare() may already have swapped in the coarse copy, whose own `coarse` is null; it is
        // then drawn as it is.
        const GpuMesh* g = it.mesh->coarse ? it.mesh->coarse : it.mesh;
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Picks the program for a material and switches only when it differs from the last one. Uniforms
// stay with their program, so going back to a variant within a frame needs no more than use().
Program& MeshPass::useVariant(const Material& m, TextureCache& textures) {
    int v = 0;
    if (m.shader == ShaderKind::Lit)
        v |= kLitBit | (shadowsOn_ ? kShadowBit : 0) | (m.shading == Shading::Toon ? kToonBit : 0);
    if (m.texture()) v |= kTexBit;
    Program& p = *variants_[v];
    if (current_ != &p) {
        current_ = &p;
        p.use();
        // Frame-wide values, once per variant and frame.
        if (!(framed_ & (1u << v))) {
            framed_ |= 1u << v;
            glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
            glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE,
                               glm::value_ptr(frame_.lightViewProj));
            glUniform3f(p.uniform("uLightDir"), frame_.lightDir.x, frame_.lightDir.y, frame_.lightDir.z);
            glUniform3f(p.uniform("uLightColor"), frame_.lightColor.r, frame_.lightColor.g,
                        frame_.lightColor.b);
            glUniform3f(p.uniform("uAmbient"), frame_.ambient.r, frame_.ambient.g, frame_.ambient.b);
            glUniform4f(p.uniform("uTint"), frame_.tint.r, frame_.tint.g, frame_.tint.b, frame_.tint.a);
            glUniform3f(p.uniform("uCameraPos"), frame_.cameraPos.x, frame_.cameraPos.y, frame_.cameraPos.z);
            // Samplers hold texture unit numbers: the material's texture is on unit 0 and the
            // shadow map on unit 1, as the draw methods bind them.
            glUniform1i(p.uniform("uTex"), 0);
            glUniform1i(p.uniform("uShadow"), 1);
        }
    }
    (void)textures;
    return p;
}

void MeshPass::drawItem(const Item& it, TextureCache& textures) {
    const Material& m = *it.material;
    Program& p = useVariant(m, textures);
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
    // The inverse transpose keeps normals at right angles to the surface under uneven scale. At
    // scale (2, 1, 1) the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0)
    // becomes (0.5, 1, 0), whose dot product is still 0.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it.model)));
    glUniformMatrix3fv(p.uniform("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4f(p.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    if (m.shading == Shading::Toon) glUniform1f(p.uniform("uRim"), std::clamp(m.rim, 0.0f, 1.0f));
    if (const Texture* tex = m.texture()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.get(tex));
        glUniform4f(p.uniform("uTexTransform"), m.mainTextureScale.x, m.mainTextureScale.y,
                    m.mainTextureOffset.x, m.mainTextureOffset.y);
    }
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

void MeshPass::prepare(World& world, const FrameView& view, const LightSetup& light, MeshCache& meshes,
                       bool shadows) {
    collect(world, meshes);
    const auto planes = frustumPlanes(view.viewProj);
    opaque_.clear();
    transparent_.clear();
    // Pixels covered by one unit at distance 1. A 60 degree view 720 pixels high gives about 1.732
    // * 360 = 624, so a radius of 0.5 turns coarse beyond some 9.7 units. The test below
    // multiplies by the distance, so a distance of 0 needs no special case.
    const float pixelsAtUnitDistance = view.proj[1][1] * 0.5f * static_cast<float>(view.height);
    for (Item& it : items_) {
        if (!sphereVisible(planes, it.centre, it.radius)) continue;
        it.distance = distance(it.centre, view.cameraPosition);
        if (it.mesh->coarse && it.radius * pixelsAtUnitDistance < kCoarseBelowPixels * it.distance)
            it.mesh = it.mesh->coarse;
        (it.material->color.a < 0.999f ? transparent_ : opaque_).push_back(&it);
    }
    drawn_ = opaque_.size() + transparent_.size();
    // With nothing in view, neither the programs nor a shadow map are needed.
    if (drawn_ == 0) return;
    // Emptied lists and a zero count make both draw methods return at once when the programs could
    // not be made.
    if (!ready()) {
        opaque_.clear();
        transparent_.clear();
        drawn_ = 0;
        return;
    }

    // Read after ready(), which is what creates shadowFbo_.
    const bool useShadows = shadows && light.shadows && shadowFbo_;
    shadowsOn_ = useShadows;
    glm::mat4 lightViewProj(1.0f);
    GLint target = 0;
    // The frame may be going to a framebuffer other than 0, so the current one is remembered and
    // bound again after the shadow map.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (useShadows) {
        lightViewProj = shadowMatrix(view, light);
        drawShadowMap(lightViewProj);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(view.x, view.y, view.width, view.height);
    }

    frame_ = {view.viewProj, lightViewProj, light.direction.normalized(), light.color,
              light.ambient, view.tint,     view.cameraPosition};
}

void MeshPass::drawOpaque(TextureCache& textures) {
    // The count includes transparent items, so a frame with only those still resets `framed_` here
    // for drawTransparent().
    if (drawn_ == 0) return;
    framed_ = 0;
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTex_ : 0);
    // A sampler object would override the shadow texture's own filter and compare settings, so
    // unit 1 must have none.
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, textures.repeatSampler());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // fronts wind clockwise as seen (see GlMath.hpp)
    glDisable(GL_BLEND);
    // Front to back: hidden fragments fail the depth test before they are shaded (a software
    // rasteriser shades every fragment it is given). Bound centres order a room best (tried
    // against near and far sides of the bounds).
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item* a, const Item* b) { return a->distance < b->distance; });
    for (const Item* it : opaque_)
        drawItem(*it, textures);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void MeshPass::drawTransparent(TextureCache& textures) {
    if (transparent_.empty()) return;
    // Far to near, because blending mixes each surface with what is already in the picture behind
    // it.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item* a, const Item* b) { return a->distance > b->distance; });
    // Another pass may have bound its own program since drawOpaque(). `framed_` is kept, as the
    // variants still hold this frame's values.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, textures.repeatSampler());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    // Colour is weighted by alpha, while alpha itself builds up: 0.5 over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but leave no depth that would hide each
    // other.
    glDepthMask(GL_FALSE);
    for (const Item* it : transparent_)
        drawItem(*it, textures);
    // glClear obeys the depth mask, and drawShadowMap() clears before it sets the mask, so writing
    // must be on again here.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Runs init() at most once; a failure is remembered and answers false from then on.
bool MeshPass::ready() {
    return firstUse_.ready([this](std::string& error) { return init(error); });
}

} // namespace candy::gl
