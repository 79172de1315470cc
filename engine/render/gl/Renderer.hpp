#pragma once
// Draws one frame of the world into the bound framebuffer: the main camera's view (sky, meshes
// with one directional light and its shadows, particles, world-space canvases), then the
// screen-space user interface on top.

#include <memory>
#include <string>

namespace candy {
class World;
}

namespace candy::gl {

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the programs; false with the reason.
    bool init(const std::string& assetRoot, std::string& error);
    void draw(World& world, int width, int height);
    void setShadows(bool on);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace candy::gl
