#pragma once
// Draws the scene's sky material behind everything (see ShaderKind::Sky).

#include "engine/render/gl/FrameView.hpp"
#include "engine/render/gl/GlProgram.hpp"

#include <string>

namespace candy {
class Material;
}

namespace candy::gl {

class TextureCache;

class SkyPass {
  public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool init(std::string& error);
    void draw(const Material& sky, const FrameView& view, TextureCache& textures);

  private:
    Program program_;
    GLuint vao_ = 0;
};

} // namespace candy::gl
