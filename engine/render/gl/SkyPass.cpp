#include "engine/render/gl/SkyPass.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/gl/GlMath.hpp"
#include "engine/render/gl/Shaders.hpp"
#include "engine/render/gl/TextureCache.hpp"

#include <glm/gtc/type_ptr.hpp>

namespace candy::gl {

SkyPass::~SkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::init(std::string& error) {
    glGenVertexArrays(1, &vao_);
    return program_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
}

void SkyPass::draw(const Material& sky, const FrameView& view, TextureCache& textures) {
    program_.use();
    const glm::mat4 inv = glm::inverse(view.viewProj);
    glUniformMatrix4fv(program_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(program_.uniform("uCameraPos"), view.cameraPosition.x, view.cameraPosition.y,
                view.cameraPosition.z);
    glUniform1f(program_.uniform("uRotation"), sky.getFloat("_Rotation", 0));
    const Color top = sky.color;
    const Color horizon = sky.getColor("_HorizonColor", {0.85f, 0.95f, 1.0f, 1});
    const Color ground = sky.getColor("_GroundColor", {0.55f, 0.75f, 0.45f, 1});
    glUniform4f(program_.uniform("uTop"), top.r, top.g, top.b, top.a);
    glUniform4f(program_.uniform("uHorizon"), horizon.r, horizon.g, horizon.b, horizon.a);
    glUniform4f(program_.uniform("uGround"), ground.r, ground.g, ground.b, ground.a);
    glUniform1f(program_.uniform("uClouds"), clamp01(sky.getFloat("_Clouds", 1)));
    const Texture* tex = sky.texture();
    glUniform1i(program_.uniform("uHasTex"), tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.get(tex));
    glBindSampler(0, textures.repeatSampler());
    glUniform1i(program_.uniform("uTex"), 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace candy::gl
