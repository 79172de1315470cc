#pragma once
// Draws the mesh renderers of the world: opaque ones front to back, then see-through ones (base
// colour alpha below 1) back to front, lit by the scene's light, with a shadow map of the light
// over the part of the scene near the camera.

#include "engine/render/gl/FrameView.hpp"
#include "engine/render/gl/GlProgram.hpp"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace candy {
class World;
class Node;
class Material;
} // namespace candy

namespace candy::gl {

class MeshCache;
class TextureCache;
struct GpuMesh;

struct LightSetup {
    Vector3 direction{0.3f, -0.8f, 0.5f}; // where the light travels
    Color color{1, 1, 1, 1};
    Color ambient{0.5f, 0.5f, 0.55f, 1};
    bool shadows = true;
};

class MeshPass {
  public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool init(std::string& error);
    // Walks the world and draws; `shadows` off skips the shadow map whatever the light says.
    void draw(World& world, const FrameView& view, const LightSetup& light, MeshCache& meshes,
              TextureCache& textures, bool shadows);
    // Renderers drawn in the last frame (after culling), for tests and the benchmark.
    size_t drawnCount() const { return drawn_; }

  private:
    struct Item {
        glm::mat4 model;
        const GpuMesh* mesh;
        const Material* material;
        Vector3 centre; // bounding sphere in the world
        float radius;
        float distance; // from the camera
        bool castShadows;
    };
    void collect(World& world, MeshCache& meshes);
    void walk(const Node& node, const glm::mat4& parent, MeshCache& meshes);
    glm::mat4 shadowMatrix(const FrameView& view, const LightSetup& light) const;
    void drawShadowMap(const glm::mat4& lightViewProj);
    void drawItem(const Item& item, TextureCache& textures);

    Program lit_, shadow_;
    std::unique_ptr<Material> fallback_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 2048;
    float shadowDistance_ = 45;
    std::vector<Item> items_;
    std::vector<const Item*> opaque_, transparent_;
    size_t drawn_ = 0;
};

} // namespace candy::gl
