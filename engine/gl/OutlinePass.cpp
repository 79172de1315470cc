/*
 * Draws a second time the items of the mesh pass's opaque list whose material has a positive
 * outline width, relying on the earlier stages of the same frame to have filled and sorted that
 * list. GL state and frame-wide uniforms are set once, at the first outlined item, so a frame
 * without outlines does not even build the program.
 */
#include "engine/gl/OutlinePass.hpp"

#include "engine/gl/MeshCache.hpp"
#include "engine/gl/Shaders.hpp"
#include "engine/render/Material.hpp"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace candy::gl {

namespace {
// Wider than this reads as a blob, not a line.
constexpr float kWidestOutline = 16.0f;
// The user interface's reference height: widths are pixels of a picture this tall.
constexpr float kReferenceHeight = 720.0f;
} // namespace

bool OutlinePass::init(std::string& error) {
    return program_.build("outline", shaders::kOutlineVertex, shaders::kOutlineFragment, error);
}

void OutlinePass::render(FrameContext& f) {
    drawn_ = 0;
    const FrameView& view = f.view;
    bool begun = false;
    for (const MeshPass::Item* it : meshes_.opaqueItems()) {
        const MaterialOutline& outline = it->material->outline;
        // Written as a negation so that a NaN width is skipped along with zero and negative ones.
        if (!(outline.width > 0) || it->material->shader == ShaderKind::Sky) continue;
        if (!begun) {
            if (!ready()) return;
            begun = true;
            program_.use();
            glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
            glUniform2f(program_.uniform("uViewport"), static_cast<float>(view.width),
                        static_cast<float>(view.height));
            glUniform4f(program_.uniform("uTint"), view.tint.r, view.tint.g, view.tint.b, view.tint.a);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
            // Clockwise triangles count as front here, so culling GL_FRONT keeps the hull's back
            // faces.
            glCullFace(GL_FRONT);
        }
        // A width of 4 in a view 1080 high gives 4 * 1080 / 720 = 6 pixels; a width of 20 is first
        // cut to 16 and gives 24.
        const float width =
            std::min(outline.width, kWidestOutline) * static_cast<float>(view.height) / kReferenceHeight;
        glUniformMatrix4fv(program_.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it->model));
        // The inverse transpose keeps normals perpendicular to the surface when the model is
        // scaled unevenly.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it->model)));
        glUniformMatrix3fv(program_.uniform("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
        glUniform1f(program_.uniform("uWidth"), width);
        glUniform4f(program_.uniform("uColor"), outline.color.r, outline.color.g, outline.color.b, 1);
        glBindVertexArray(it->mesh->vao);
        glDrawElements(GL_TRIANGLES, it->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawn_;
    }
    if (!begun) return;
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

bool OutlinePass::ready() {
    return firstUse_.ready([this](std::string& error) { return init(error); });
}

} // namespace candy::gl
