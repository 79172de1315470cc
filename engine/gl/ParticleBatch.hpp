#pragma once
// Draws the shown particle systems as camera-facing billboards, streamed each frame: those in the
// scene (depth-tested against it), or those drawn over the user interface.

#include "engine/gl/FrameView.hpp"
#include "engine/gl/GlProgram.hpp"

#include <string>
#include <vector>

namespace candy {
class World;
}

namespace candy::gl {

class ParticleBatch {
  public:
    ParticleBatch() = default;
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    // Compiles the program and makes the buffers (done by the first draw with particles to show);
    // false with the reason.
    bool init(std::string& error);
    // Makes them now if they are not made yet (once); false if they could not be.
    bool ready();
    const FirstUse& firstUse() const { return firstUse_; }
    void draw(World& world, const FrameView& view, bool overInterface = false);

  private:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };
    Program program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<unsigned> indices_;
    FirstUse firstUse_;
};

} // namespace candy::gl
