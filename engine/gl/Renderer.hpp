#pragma once
// Draws one frame of the world into the bound framebuffer as an ordered list of passes (see
// RenderPass.hpp): the main camera's view (the light's shadow map, opaque meshes, outlines, the
// sky, see-through meshes, particles), the user interface (world-space canvases in the view,
// then the screen-space ones) and the overlays added on top (the simulated ads, see addPass).

#include "engine/gl/RenderPass.hpp"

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

    // Compiles the programs the user interface draws with (the view's are made at their first
    // use); false with the reason.
    bool init(const std::string& assetRoot, std::string& error);
    void draw(World& world, int width, int height);
    void setShadows(bool on);
    // The share of each side of the picture that the 3D view is drawn at (see ViewScale.hpp);
    // 1 draws it straight into the picture.
    void setViewScale(float scale);
    float viewScale() const;
    // Whether stand-in shapes are still to be drawn unseen in coming frames (see warmStandIns).
    bool warmingUp() const;
    // Adds a pass at a stage, after the passes already there.
    void addPass(RenderStage stage, std::unique_ptr<RenderPass> pass);

  private:
    bool drawUnseen(World& world, FrameContext& f, unsigned target, bool builtInOnly);
    bool warmHiddenView(FrameContext& f, unsigned target);
    void warmStandIns(FrameContext& f, unsigned target);
    bool viewApartReady(int width, int height);
    void drawViewApart(FrameContext& f, unsigned target);
    void reportFailures(World& world);
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace candy::gl
