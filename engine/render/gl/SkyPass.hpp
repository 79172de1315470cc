#pragma once
// Draws the scene's sky material behind everything (see ShaderKind::Sky). The sky's look is
// baked into a panorama texture when the material's colours, clouds or texture change;
// "_Rotation" only turns the direction each pixel looks it up at, so a turning sky costs one
// texture read per pixel that shows sky.

#include "engine/render/gl/FrameView.hpp"
#include "engine/render/gl/GlProgram.hpp"

#include <array>
#include <string>
#include <vector>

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
    // Call with the depth of the opaque geometry in place: the sky fills what is left.
    void draw(const Material& sky, const FrameView& view, TextureCache& textures);
    // Panoramas baked so far (for tests of the bake rule).
    int bakes() const { return bakes_; }

  private:
    void bake(const Material& sky, TextureCache& textures);

    Program bake_, draw_;
    GLuint bakeVao_ = 0, panorama_ = 0, fbo_ = 0;
    int width_ = 1024, height_ = 512;
    std::vector<float> puffs_;
    // What the current panorama shows: the material, its colours, clouds and texture version.
    using BakeKey = std::array<float, 13>;
    BakeKey bakedKey_{};
    bool baked_ = false;
    int bakes_ = 0;
};

} // namespace candy::gl
