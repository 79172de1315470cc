#pragma once
// Draws the scene's sky material behind everything (see ShaderKind::Sky). The sky's look is
// baked into a panorama texture when the material's colours, clouds or texture change;
// "_Rotation" only turns the direction each pixel looks it up at, so a turning sky costs one
// texture read per pixel that shows sky.

#include "engine/gl/FrameView.hpp"
#include "engine/gl/GlProgram.hpp"

#include <array>
#include <cstdint>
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

    // Compiles the programs and makes the panoramas (done by the first draw or prebake); false
    // with the reason.
    bool init(std::string& error);
    // Makes them now if they are not made yet (once); false if they could not be.
    bool ready();
    const FirstUse& firstUse() const { return firstUse_; }
    // Call with the depth of the opaque geometry in place: the sky fills what is left.
    void draw(const Material& sky, const FrameView& view, TextureCache& textures);
    // Bakes the panorama of a sky that is about to be shown (a scene being loaded), so that its
    // first frame finds it ready; the panorama shown now is kept.
    void prebake(const Material& sky, TextureCache& textures);
    // Panoramas baked so far (for tests of the bake rule).
    int bakes() const { return bakes_; }

  private:
    // What a panorama shows: the material's colours, clouds and texture version.
    using BakeKey = std::array<float, 12>;
    struct Panorama {
        GLuint texture = 0;
        BakeKey key{};
        bool baked = false;
        std::uint64_t used = 0; // the draw that last showed it
    };
    static BakeKey keyOf(const Material& sky);
    // The panorama showing `key`, baked now into the one used longest ago if none does.
    Panorama& panoramaFor(const Material& sky, TextureCache& textures);
    void bake(const Material& sky, TextureCache& textures, Panorama& into);

    Program bake_, draw_;
    GLuint bakeVao_ = 0, fbo_ = 0;
    int width_ = 1024, height_ = 512;
    std::vector<float> puffs_;
    std::array<Panorama, 2> panoramas_; // the one shown and the next scene's
    std::uint64_t draws_ = 0;
    int bakes_ = 0;
    FirstUse firstUse_;
};

} // namespace candy::gl
