/*
 * Turns the particles of the world's ParticleSimulation into quads in one vertex list on the CPU,
 * then uploads and draws them with a single indexed call. The list is built before ready() is
 * asked for the program, so GL objects are made only once there is something to show. Calls for
 * the scene and for the layer over the interface share the buffers: vertices are rebuilt on each
 * call, while the index buffer is kept and only grows. The caller binds the framebuffer and sets
 * the viewport.
 */
#include "engine/gl/ParticleBatch.hpp"

#include "engine/core/World.hpp"
#include "engine/gl/Shaders.hpp"
#include "engine/render/ParticleSimulation.hpp"
#include "engine/render/ParticleSystem.hpp"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace candy::gl {

ParticleBatch::~ParticleBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool ParticleBatch::init(std::string& error) {
    if (!program_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this element buffer, so draw() reaches it by binding vao_ alone.
    // It does not remember the GL_ARRAY_BUFFER binding, which is why draw() binds vbo_ itself
    // before uploading.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

void ParticleBatch::draw(World& world, const FrameView& view, bool overInterface) {
    vertices_.clear();
    const auto* simulation = world.findService<ParticleSimulation>();
    if (!simulation) return;
    for (const Ref<ParticleSystem>& r : simulation->systems()) {
        const ParticleSystem* ps = r.get();
        if (!ps || !ps->isActiveAndEnabled() || ps->overInterface != overInterface) continue;
        for (const Particle& p : ps->particles()) {
            const Color c = ps->colorOf(p);
            if (c.a <= 0) continue;
            const float half = ps->sizeOf(p) * 0.5f;
            const Vector3 r = view.cameraRight * half, u = view.cameraUp * half;
            // The corners go round the quad, so triangles 0-1-2 and 0-2-3 share a diagonal; cu and
            // cv follow the same order and put 0,0 at the centre.
            const Vector3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                        p.position - r + u};
            const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i)
                vertices_.push_back(
                    {corners[i].x, corners[i].y, corners[i].z, cu[i], cv[i], c.r, c.g, c.b, c.a});
        }
    }
    if (vertices_.empty() || !ready()) return;
    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    // The index pattern depends on the quad number alone, so a larger buffer serves smaller draws:
    // after 10 quads (60 indices), 8 quads upload nothing, while 12 need 72 and rebuild it. The
    // upload goes to the bound vertex array's element buffer, so vao_ must be bound first.
    if (quads * 6 > indexCapacity_) {
        indices_.clear();
        for (unsigned q = 0; q < quads; ++q)
            for (unsigned k : {0u, 1u, 2u, 0u, 2u, 3u})
                indices_.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(unsigned)),
                     indices_.data(), GL_STATIC_DRAW);
        indexCapacity_ = indices_.size();
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    // Over the interface they lie above a see-through cover too, so it does not tint them.
    const Color tint = overInterface ? Color{0, 0, 0, 0} : view.tint;
    glUniform4f(program_.uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (overInterface)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    // glClear skips the depth buffer while depth writes are off, so they go back on here.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

bool ParticleBatch::ready() {
    return firstUse_.ready([this](std::string& error) { return init(error); });
}

} // namespace candy::gl
