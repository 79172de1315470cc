#pragma once
// Draws the mesh renderers of the world: opaque ones front to back, then see-through ones (base
// colour alpha below 1) back to front, lit by the scene's light, with a shadow map of the light
// over the part of the scene near the camera.

#include "engine/gl/FrameView.hpp"
#include "engine/gl/GlProgram.hpp"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace candy {
class World;
class Node;
class Material;
class MeshRenderer;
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
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Compiles the programs and makes the shadow map (done by prepare() when it first finds
    // something to draw); false with the reason.
    bool init(std::string& error);
    // Makes them now if they are not made yet (once); false if they could not be.
    bool ready();
    const FirstUse& firstUse() const { return firstUse_; }
    // Walks the world, keeps the renderers the view sees, and draws the light's shadow map
    // (unless `shadows` is off); the framebuffer bound on entry is bound again afterwards.
    void prepare(World& world, const FrameView& view, const LightSetup& light, MeshCache& meshes,
                 bool shadows);
    // The opaque renderers found by prepare(), front to back.
    void drawOpaque(TextureCache& textures);
    // The see-through renderers found by prepare(), back to front.
    void drawTransparent(TextureCache& textures);
    // Renderers drawn in the last frame (after culling), for tests and the benchmark.
    size_t drawnCount() const { return drawn_; }

    // One renderer that prepare() found in view.
    struct Item {
        glm::mat4 model;
        const GpuMesh* mesh; // its coarse copy where it is small on the screen
        const Material* material;
        Vector3 centre; // bounding sphere in the world
        float radius;
        float distance; // from the camera
        bool castShadows;
    };
    // The opaque ones, front to back once drawOpaque() has run (for the outline stage).
    const std::vector<const Item*>& opaqueItems() const { return opaque_; }

  private:
    void collect(World& world, MeshCache& meshes);
    // The renderer's model matrix, worked out again only after its node or a parent moved.
    glm::mat4 modelOf(const MeshRenderer& r);
    glm::mat4 shadowMatrix(const FrameView& view, const LightSetup& light) const;
    void drawShadowMap(const glm::mat4& lightViewProj);
    void drawItem(const Item& item, TextureCache& textures);
    Program& useVariant(const Material& m, TextureCache& textures);

    static constexpr int kToonBit = 8, kLitBit = 4, kTexBit = 2, kShadowBit = 1, kVariants = 16;
    std::unique_ptr<Program> variants_[kVariants];
    Program* current_ = nullptr;
    unsigned framed_ = 0; // variants whose frame-wide uniforms are set
    struct FrameUniforms {
        glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
        Vector3 lightDir;
        Color lightColor, ambient, tint;
        Vector3 cameraPos;
    } frame_;
    Program shadow_;
    std::unique_ptr<Material> fallback_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 1024;
    float shadowDistance_ = 45;
    std::vector<Item> items_;
    std::vector<const Node*> chain_; // reused by modelOf
    std::vector<const Item*> opaque_, transparent_;
    size_t drawn_ = 0;
    bool shadowsOn_ = false;
    FirstUse firstUse_;
};

} // namespace candy::gl
