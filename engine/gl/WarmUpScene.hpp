#pragma once
// A small world of the renderer's own with one stand-in shape for every kind of surface the
// view's passes draw differently: lit (smooth and toon) and unlit materials, untextured and with
// textures whose sides are and are not powers of two, solid and see-through, an outline, under a
// light with and without shadows, and a world-space canvas with pictures. Shown one kind at a time by the
// renderer into a small target nobody sees, in the frames after the first, it makes a software rasteriser
// compile each shader variant before a scene first shows it (tens of milliseconds a variant at its first
// draw).

#include "engine/core/World.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace candy {
class Light;
class Material;
class Node;
class Texture;
} // namespace candy

namespace candy::gl {

class WarmUpScene {
  public:
    WarmUpScene();
    ~WarmUpScene();
    WarmUpScene(const WarmUpScene&) = delete;
    WarmUpScene& operator=(const WarmUpScene&) = delete;

    // Makes the next kind the only one shown; false once every kind has been shown.
    bool showNext();
    World& world() { return world_; }
    // The texture of the kind shown now (null for none); all of one colour.
    const Texture* shownTexture() const;
    // The kinds shown so far, and in all.
    std::size_t shown() const { return next_; }
    std::size_t kinds() const { return steps_.size(); }

  private:
    Node* addShape(std::unique_ptr<Material> look);
    void addCanvas();
    struct Step {
        Node* shape;
        bool shadows; // the light's
    };
    World world_;
    Light* light_ = nullptr;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<Texture>> pictures_; // the canvas's
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

} // namespace candy::gl
